#pragma once
// Upper case for the scripts the text table is written in: Latin (with the accented letters
// of Spanish and its neighbours) and Cyrillic. Other characters, Chinese among them, and
// malformed bytes pass through unchanged.
#include <string>
#include <string_view>

std::string ToUpperUtf8(std::string_view s);
