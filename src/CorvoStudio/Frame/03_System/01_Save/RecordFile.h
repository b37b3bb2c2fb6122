#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_03_System {

// Turns a file's text into the caller's record; false, with the reason in error, when it cannot.
using RecordParser = std::function<bool(std::string_view text, std::string& error)>;

enum class RecordFileState { Loaded, Missing, Damaged };

// Replaces the file so that it holds the old or the new text in full at every instant, keeping
// the old text as "<name>.prev". False (with an error logged) when the text did not reach the disk.
bool WriteRecordFile(const std::filesystem::path& path, std::string_view text);

// Parses the file at path. A file that exists but cannot be read or parsed is set aside and
// reported as Damaged, with an error logged.
RecordFileState ReadRecordFile(const std::filesystem::path& path, const RecordParser& parse);

// ReadRecordFile; when the file is missing or damaged, its previous good copy is tried and, when
// it parses, put back in the file's place. True when either one gave a record.
bool ReadRecordFileOrPrevious(const std::filesystem::path& path, const RecordParser& parse);

// Moves the file to "<name>.damaged-N" with the lowest free N, so nothing is ever overwritten or
// deleted. The new path, or nullopt (logged) when it could not be moved.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& path);

// Writes text to a new file "<path>.damaged-N" with the lowest free N: a copy of something that
// could not be read, kept for the player's sake. The new path, or empty (logged) on failure.
std::filesystem::path KeepDamagedText(const std::filesystem::path& path, std::string_view text);

} // namespace CorvoStudio::Frame::_03_System
