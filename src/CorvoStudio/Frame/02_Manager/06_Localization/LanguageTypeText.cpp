/*
 * Converts between language values and the names configuration assets use, in both directions over
 * one table, so a name that one function gives the other can parse back.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageTypeText.h"

#include <array>
#include <utility>

namespace CorvoStudio::Frame::_02_Manager {
namespace {

// Each enumerator needs its own row here. One without a row gets an empty name and cannot be
// parsed.
constexpr std::array<std::pair<LanguageType, std::string_view>, 7> kNames{{
    {LanguageType::Chinese, "Chinese"},
    {LanguageType::English, "English"},
    {LanguageType::Japanese, "Japanese"},
    {LanguageType::Korean, "Korean"},
    {LanguageType::Thai, "Thai"},
    {LanguageType::Vietnamese, "Vietnamese"},
    {LanguageType::ChineseTraditional, "ChineseTraditional"},
}};

} // namespace

std::string_view LanguageTypeName(LanguageType language) {
    for (const auto& [value, name] : kNames)
        if (value == language) return name;
    return {};
}

std::optional<LanguageType> ParseLanguageType(std::string_view name) {
    for (const auto& [value, known] : kNames)
        if (known == name) return value;
    return std::nullopt;
}

} // namespace CorvoStudio::Frame::_02_Manager
