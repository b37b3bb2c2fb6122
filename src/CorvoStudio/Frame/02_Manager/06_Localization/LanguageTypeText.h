#pragma once
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"

#include <optional>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The name of a language as configuration assets write it ("Chinese"); "" for a value
// that is no language.
std::string_view LanguageTypeName(LanguageType language);
// The language of a name, or nullopt for an unknown one.
std::optional<LanguageType> ParseLanguageType(std::string_view name);

} // namespace CorvoStudio::Frame::_02_Manager
