#pragma once
// The preference store: 32-bit ints, floats and UTF-8 texts under text keys. The kinds are
// kept apart, so one key may hold an int, a float and a text independently. Main thread only.
//
// A store opened on a folder keeps its entries there (docs/services.md has the format):
//   prefs.dat   the current save
//   prefs.bak   the save before it, the last good copy
//   prefs.tmp   a save being written
// Save() writes prefs.tmp and fsyncs it, moves prefs.dat to prefs.bak, renames prefs.tmp
// to prefs.dat and fsyncs the folder, so at every moment one of the two holds a sound
// copy of the old or the new content. A damaged prefs.dat found on opening is reported
// once, kept aside as prefs.corrupt-<n>, and the last good copy is used instead; so is a
// file over kMaxFileBytes or one that is no regular file (it could never end).
//   prefs.lock  held while a store may save there: a second game on the same folder
//               reads the saves, says so once and runs without saving.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class PrefsStore {
public:
    static constexpr std::string_view kFileName = "prefs.dat";
    static constexpr std::string_view kBackupName = "prefs.bak";
    static constexpr std::string_view kTempName = "prefs.tmp";
    static constexpr std::string_view kCorruptPrefix = "prefs.corrupt-";
    static constexpr std::string_view kLockName = "prefs.lock";
    // The game's saves are a few kilobytes; a larger file is damage, not a save.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Memory only: nothing is read or written.
    PrefsStore() = default;
    // Loads the store kept in `dir`; the folder is created on the first save.
    explicit PrefsStore(std::filesystem::path dir);
    // Saves what is unsaved: a clean exit never loses a value.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    bool HasInt(std::string_view key) const;
    bool HasFloat(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasText(std::string_view key) const;
    // A key must be UTF-8 text (any characters, including quotes, line breaks and NUL);
    // anything else is refused with an error line, since it could not be saved.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    // The text must be UTF-8 too.
    void SetText(std::string_view key, std::string_view value);
    void DeleteAll();

    // Writes unsaved changes. On failure (full disk, no permission) the previous save
    // stays untouched, the changes stay pending for the next call and false is returned;
    // a run of failures is reported once.
    bool Save();
    bool dirty() const { return dirty_; }
    // False when another store holds the folder: changes then stay in memory.
    bool saving() const { return !lockedOut_; }
    // Every entry in the file format, and back (false with the reason when it is no
    // sound store): what a replay carries to start from the same saves.
    std::string Contents() const { return Encode(); }
    bool SetContents(std::string_view contents, std::string& why) { return Decode(contents, why) && (dirty_ = true); }
    // Empty for a memory-only store.
    const std::filesystem::path& dir() const { return dir_; }

private:
    enum class FileState { Missing, Sound, Damaged };
    FileState ReadFile(const std::filesystem::path& p, std::string& why);
    void Load();
    // Moves a damaged file out of the way; returns its new name, or "" if that failed.
    std::string SetAside(const std::filesystem::path& p);
    std::string Encode() const;
    bool Decode(std::string_view file, std::string& why);
    bool WriteFile(std::string& why);
    std::filesystem::path PathOf(std::string_view name) const { return dir_ / std::string(name); }
    // Takes the folder's lock if it can; sets lockedOut_ (and says so) when another holds it.
    void TakeLock();

    std::filesystem::path dir_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> texts_;
    bool dirty_ = false;
    bool saveFailureReported_ = false;
    int lockFd_ = -1;
    bool lockedOut_ = false;
};

}  // namespace eng
