#pragma once
#include "engine/storage/AtomicFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The file operations of an append-only journal beside a record. Every one opens without
// following links, accepts only regular files and makes files readable by their owner only.
// Failures are counted and logged as WriteFileAtomic's are (NoteDurableWrite).

// Appends bytes to the end of the existing file at path with one write and one fsync. A kill
// at any instant leaves the file as it was, or with a prefix of bytes after it (a torn tail
// that the reader drops); after it returns ok the bytes are on the disk.
FileResult AppendDurable(const std::filesystem::path& path, std::string_view bytes);

// Makes a new file at path holding bytes, synced (whatever stood there is removed first,
// never followed). Its folder is not synced: the caller renames it into place with
// RenameDurable, which is.
FileResult WriteNewDurable(const std::filesystem::path& path, std::string_view bytes);

// Renames from over to and syncs the folder: to holds its old bytes or from's at every instant.
FileResult RenameDurable(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole file when it is a regular file (not a link, FIFO or device) of at most maxBytes;
// nullopt when there is none (error empty) or it cannot be read so (why in error).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);

} // namespace Engine
