// qeli-tool save info and thumbnail for save slots: what a slot holds as JSON (every block, the
// thumbnail's size, the frames with their scripts and positions), and its thumbnail as a PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qeli::tools {

// The slot as JSON (UTF-8); the bytes must have passed saved::slotFileRefusal.
std::string slotJson(std::span<const uint8_t> bytes);
// The slot's thumbnail as a PNG; empty when it has none or it cannot be decoded.
std::vector<uint8_t> slotThumbnailPng(std::span<const uint8_t> bytes);

}  // namespace qeli::tools
