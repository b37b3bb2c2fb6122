#pragma once
#include <cstdint>
#include <filesystem>

// libsndfile gives each Ogg stream a random serial number, so every run would write different
// bytes for the same sound. Rewrites the serial of every page (and the page's checksum) so
// remaking unchanged clips leaves the files as they were. False when the file is not Ogg.
bool FixOggSerial(const std::filesystem::path& file, uint32_t serial);
