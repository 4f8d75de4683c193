/*
 * Keeps typed key-value maps in memory and exchanges them with a checksummed file that is replaced
 * by renames. Opening a store tries for the folder's lock, then loads through ReadFile and Decode,
 * falling back to the backup. Setters change a map and raise the dirty flag; Save clears it once
 * WriteFile has encoded the maps and put the new file in place. Decode replaces the maps only
 * after the whole file has passed, so a refused file leaves the entries alone. A store locked out
 * by another still reads, but drops its dirty flag instead of writing.
 */
#include "engine/services/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/services/Crc32.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

using Json = nlohmann::json;
constexpr std::string_view kMagic = "TRUCKPREFS";
// Decode accepts this number alone, so raising it makes existing saves count as damaged.
constexpr int kVersion = 1;

// Reads errno at the moment of the call, so it must run before a close or unlink that could
// overwrite it.
std::string Errno() { return std::strerror(errno); }

// Sets the reason an operation failed, for its caller's message.
bool Refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

// Takes one code point per turn: the lead byte gives the number of continuation bytes and the top
// bits of cp, and each continuation byte adds six bits. C3 A9 starts with 3 and becomes (3 << 6) |
// 0x29 = 0xE9. An empty string passes.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra and must lie inside the string: a lone C3
        // gives 1 >= 1 and is refused.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below kMin[1] = 0x80, so this second spelling of NUL is refused.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Keys shown in messages: printable ASCII as is, every other byte as \xNN.
std::string Printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// JSON has no NaN or infinity; they are kept as strings.
Json FloatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Widening to double is exact, so FloatFromJson narrows it back to the same float.
    return static_cast<double>(v);
}

// The reverse of FloatToJson. It also accepts numbers written without a fraction; v is left unset
// when false is returned.
bool FloatFromJson(const Json& j, float& v) {
    if (j.is_number()) {
        v = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") v = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf") v = std::numeric_limits<float>::infinity();
    else if (s == "-inf") v = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

// A write may take only part of the data, so the remainder is offered again until none is left. On
// false, errno still holds the reason for WriteFile to report.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Folder entries (the renames) reach the disk only when the folder itself is synced.
void SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so a folder that cannot be opened does not fail the
    // save.
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse this; the renames stand regardless
    ::close(fd);
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);  // a folder that cannot be made fails the first save instead
    // The lock is tried before loading because Load moves damaged files aside only when this store
    // is not locked out.
    TakeLock();
    Load();
}

PrefsStore::~PrefsStore() {
    // Saved while the lock is still held, so no other store can take the folder in between.
    if (dirty_) Save();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

void PrefsStore::TakeLock() {
    // WriteFile calls this on each save, so a lock already held is kept. Being locked out is final
    // for the life of this store, even if the other game ends.
    if (lockFd_ >= 0 || lockedOut_) return;
    const auto path = PathOf(kLockName);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // no folder yet: nobody else can be saving there either
    // LOCK_NB makes a held lock fail at once; without it the game would wait here until the other
    // one ended.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return;
    }
    ::close(fd);
    lockedOut_ = true;
    LogError("preferences: another game is using " + dir_.string() + "; this one runs without saving");
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    // The maps use std::less<>, so a string_view is looked up without building a std::string.
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

bool PrefsStore::HasInt(std::string_view key) const { return ints_.find(key) != ints_.end(); }
bool PrefsStore::HasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }
bool PrefsStore::HasText(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string PrefsStore::GetText(std::string_view key, std::string_view defaultValue) const {
    auto it = texts_.find(key);
    return std::string(it == texts_.end() ? defaultValue : std::string_view(it->second));
}

void PrefsStore::SetText(std::string_view key, std::string_view value) {
    // Checked on entry because the JSON dump in Encode throws on text that is not UTF-8, which
    // would make the whole store unsavable.
    if (!IsUtf8(key) || !IsUtf8(value)) {
        LogError("preferences: key \"" + Printable(key) + "\" or its text is not UTF-8; the text is not stored");
        return;
    }
    // Only a new key or a different value reaches the dirty flag; setting the same text again
    // causes no save.
    auto it = texts_.find(key);
    if (it == texts_.end()) texts_.emplace(std::string(key), std::string(value));
    else if (it->second != value) it->second = std::string(value);
    else return;
    dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (!IsUtf8(key)) {
        LogError("preferences: key \"" + Printable(key) + "\" is not UTF-8 text; the int is not stored");
        return;
    }
    auto it = ints_.find(key);
    if (it == ints_.end()) ints_.emplace(std::string(key), value);
    else if (it->second != value) it->second = value;
    else return;
    dirty_ = true;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!IsUtf8(key)) {
        LogError("preferences: key \"" + Printable(key) + "\" is not UTF-8 text; the float is not stored");
        return;
    }
    auto it = floats_.find(key);
    // Compared bit for bit, so that NaN or -0 replacing a value still counts as a change.
    if (it == floats_.end()) floats_.emplace(std::string(key), value);
    else if (std::bit_cast<uint32_t>(it->second) != std::bit_cast<uint32_t>(value)) it->second = value;
    else return;
    dirty_ = true;
}

void PrefsStore::DeleteAll() {
    // Clearing an empty store changes nothing, so it is not marked for saving.
    if (ints_.empty() && floats_.empty() && texts_.empty()) return;
    ints_.clear();
    floats_.clear();
    texts_.clear();
    dirty_ = true;
}

// ---------------------------------------------------------------- file format

// Header line "TRUCKPREFS <version> <crc32 of body, 8 hex> <body bytes>", then the body:
// {"float":{key:value,...},"int":{key:value,...},"text":{key:"value",...}}; "text" only when
// there are texts, so a store without any reads the same in older games.
std::string PrefsStore::Encode() const {
    // Both objects are written even when empty, because Decode requires them. JSON objects keep
    // their keys sorted, so the same entries give the same bytes; an empty store has the 21-byte
    // body {"float":{},"int":{}}.
    Json ints = Json::object(), floats = Json::object();
    for (auto& [k, v] : ints_) ints[k] = v;
    for (auto& [k, v] : floats_) floats[k] = FloatToJson(v);
    Json body = Json{{"int", std::move(ints)}, {"float", std::move(floats)}};
    if (!texts_.empty()) body["text"] = texts_;
    const std::string bodyText = body.dump();
    char header[64];
    // With a 20-digit size the header takes 43 characters including the line break, so it fits the
    // buffer and the 64 that Decode allows. The %s relies on the terminator of the literal behind
    // kMagic.
    std::snprintf(header, sizeof header, "%s %d %08x %zu\n", kMagic.data(), kVersion, Crc32(bodyText), bodyText.size());
    return header + bodyText;
}

bool PrefsStore::Decode(std::string_view file, std::string& why) {
    const size_t eol = file.find('\n');
    if (file.empty()) return Refuse(why, "the file is empty");
    if (eol == std::string_view::npos || eol > 64) return Refuse(why, "no header line");
    std::string_view tok[4];
    std::string_view rest = file.substr(0, eol);
    // Splits at single spaces. Missing fields stay empty and fail the checks below, while a fifth
    // field is left in rest and is refused there too.
    for (auto& t : tok) {
        const size_t sp = rest.find(' ');
        t = rest.substr(0, sp);
        rest = sp == std::string_view::npos ? std::string_view{} : rest.substr(sp + 1);
    }
    if (tok[0] != kMagic) return Refuse(why, "not a preferences file");
    if (tok[1] != std::to_string(kVersion)) return Refuse(why, "unknown format version \"" + Printable(tok[1]) + "\"");
    uint32_t crc = 0;
    size_t size = 0;
    // from_chars stops at the first character it cannot use, so the end is compared as well: "12x"
    // yields 12 but is refused.
    auto parse = [](std::string_view t, auto& v, int base) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
        return !t.empty() && ec == std::errc() && p == t.data() + t.size();
    };
    if (tok[2].size() != 8 || !parse(tok[2], crc, 16) || !parse(tok[3], size, 10) || !rest.empty())
        return Refuse(why, "damaged header line");
    // Comparing the length first lets the message tell a cut-off file from one with extra bytes,
    // where the checksum would only say that something differs.
    const std::string_view body = file.substr(eol + 1);
    if (body.size() < size) return Refuse(why, "truncated (" + std::to_string(body.size()) + " of " + std::to_string(size) + " bytes)");
    if (body.size() > size) return Refuse(why, "unexpected bytes after the end");
    if (Crc32(body) != crc) return Refuse(why, "checksum mismatch");

    // The false turns parse exceptions off; malformed JSON comes back as a discarded value.
    const Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("int") || !j.contains("float") || !j["int"].is_object() ||
        !j["float"].is_object() || (j.contains("text") && !j["text"].is_object()))
        return Refuse(why, "unexpected content");
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    for (auto& [k, v] : j["int"].items()) {
        // A number written with a fraction, such as 1.0, is no integer here, and one such entry
        // refuses the whole file.
        if (!v.is_number_integer()) return Refuse(why, "int \"" + Printable(k) + "\" is not an integer");
        const auto x = v.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) return Refuse(why, "int \"" + Printable(k) + "\" is out of range");
        ints.emplace(k, static_cast<int32_t>(x));
    }
    for (auto& [k, v] : j["float"].items()) {
        float f;
        if (!FloatFromJson(v, f)) return Refuse(why, "float \"" + Printable(k) + "\" is not a number");
        floats.emplace(k, f);
    }
    std::map<std::string, std::string, std::less<>> texts;
    if (j.contains("text"))
        for (auto& [k, v] : j["text"].items()) {
            if (!v.is_string()) return Refuse(why, "text \"" + Printable(k) + "\" is not a string");
            texts.emplace(k, v.get<std::string>());
        }
    // All checks are behind, so the three kinds are replaced together. A file without "text"
    // leaves texts_ empty rather than keeping the old texts.
    ints_ = std::move(ints);
    floats_ = std::move(floats);
    texts_ = std::move(texts);
    return true;
}

// ---------------------------------------------------------------- loading

PrefsStore::FileState PrefsStore::ReadFile(const std::filesystem::path& p, std::string& why) {
    // Non-blocking, so that a pipe put in the file's place cannot hang the opening.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Missing is kept apart from Damaged because Load moves nothing aside for a file that is
        // not there.
        if (errno == ENOENT || errno == ENOTDIR) return FileState::Missing;  // no such file or folder
        why = "cannot be read: " + Errno();
        return FileState::Damaged;
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so the check is about the very file that will
    // be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return FileState::Damaged;
    }
    // Read to at most one byte past the limit: a file that grows while read cannot run on.
    std::string data;
    char buf[16384];
    bool failed = false;
    while (data.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    // Taken before the close, which may change errno.
    const std::string readError = failed ? Errno() : "";
    ::close(fd);
    if (failed) {
        why = "cannot be read: " + readError;
        return FileState::Damaged;
    }
    if (data.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return FileState::Damaged;
    }
    // A sound file has already filled the maps when this returns, so Load has nothing left to
    // copy.
    return Decode(data, why) ? FileState::Sound : FileState::Damaged;
}

// Takes the first free number, since rename would silently replace an earlier kept file: with 1
// and 2 present, the file becomes prefs.corrupt-3. After 9999 it gives up.
std::string PrefsStore::SetAside(const std::filesystem::path& p) {
    for (int n = 1; n < 10000; ++n) {
        const auto target = PathOf(std::string(kCorruptPrefix) + std::to_string(n));
        std::error_code ec;
        // A target whose existence cannot be determined is treated as taken.
        if (std::filesystem::exists(target, ec) || ec) continue;
        if (::rename(p.c_str(), target.c_str()) != 0) return "";
        return target.filename().string();
    }
    return "";
}

void PrefsStore::Load() {
    const auto mainPath = PathOf(kFileName), backupPath = PathOf(kBackupName);
    std::string whyMain, whyBackup;
    const FileState main = ReadFile(mainPath, whyMain);
    if (main == FileState::Sound) return;
    // A missing main file with a sound backup is the moment between the two renames of
    // a save; the backup then holds the last complete save.
    const FileState backup = ReadFile(backupPath, whyBackup);
    // With both files missing this is a fresh store with empty maps; with a sound backup, ReadFile
    // has just filled them. Neither is worth a message.
    if (main == FileState::Missing && backup != FileState::Damaged) return;

    auto aside = [this](const std::filesystem::path& p) {
        // The holder of the lock may be saving right now, so its files must not be moved from
        // under it.
        if (lockedOut_) return std::string("left to the game that holds the folder");
        const std::string to = SetAside(p);
        return to.empty() ? std::string("could not be moved aside") : "kept as " + to;
    };
    std::string msg = "preferences: ";
    if (main == FileState::Damaged) msg += mainPath.string() + " is damaged (" + whyMain + "), " + aside(mainPath) + "; ";
    if (backup == FileState::Sound) {
        msg += "using the last good copy " + backupPath.filename().string();
    } else {
        if (backup == FileState::Damaged)
            msg += "the last good copy " + backupPath.filename().string() + " is damaged" +
                   (main == FileState::Damaged ? " too (" : " (") + whyBackup + "), " + aside(backupPath) + "; ";
        msg += "starting with empty preferences";
        ints_.clear();
        floats_.clear();
    }
    LogError(msg);
}

// ---------------------------------------------------------------- saving

bool PrefsStore::Save() {
    if (!dirty_) return true;
    // Memory only, or locked out (said once when it happened): nothing to write.
    if (dir_.empty() || lockedOut_) {
        // Cleared though nothing was written; otherwise PrefsAutosave would keep calling Save for
        // changes that can never reach the disk.
        dirty_ = false;
        return true;
    }
    std::string why;
    // On failure dirty_ stays set, which is what makes PrefsAutosave and the destructor try again.
    if (!WriteFile(why)) {
        if (!saveFailureReported_)
            LogError("preferences: could not save to " + dir_.string() + " (" + why +
                     "); the previous save is kept and saving will be retried");
        saveFailureReported_ = true;
        return false;
    }
    saveFailureReported_ = false;
    dirty_ = false;
    return true;
}

bool PrefsStore::WriteFile(std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) return Refuse(why, "cannot create the folder: " + ec.message());
    TakeLock();  // the folder may exist only now
    // Reported as success so that Save clears dirty_, just as it does for a store already known to
    // be locked out.
    if (lockedOut_) return true;

    const auto mainPath = PathOf(kFileName), backupPath = PathOf(kBackupName), tempPath = PathOf(kTempName);
    const std::string data = Encode();
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Refuse(why, tempPath.filename().string() + ": " + Errno());
    // The data must reach the disk before the renames; otherwise a power cut could leave prefs.dat
    // naming an incomplete file.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : Errno();
    // Closed whether or not the writing worked, and checked because close can report a late write
    // error.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        why = "writing " + tempPath.filename().string() + ": " + (written ? Errno() : writeError);
        ::unlink(tempPath.c_str());
        return false;
    }
    // ENOENT means there is no current save to keep, as on the first save or after a damaged one
    // was set aside. An existing backup then stays as it is.
    if (::rename(mainPath.c_str(), backupPath.c_str()) != 0 && errno != ENOENT) {
        why = "keeping the last good copy: " + Errno();
        ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) {
        // The reason is recorded before the calls that undo the step, since they may change errno.
        // Moving the backup back restores the previous save under its usual name.
        why = "replacing " + mainPath.filename().string() + ": " + Errno();
        ::rename(backupPath.c_str(), mainPath.c_str());
        ::unlink(tempPath.c_str());
        return false;
    }
    // Comes after both renames, so that one sync covers them.
    SyncFolder(dir_);
    return true;
}

}  // namespace eng
