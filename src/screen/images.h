// The five built-in 80 x 49 16-colour images, as PutImage buffers.
#pragma once
#include <cstdint>
#include <vector>

constexpr int ImageWidth = 80, ImageHeight = 49;
// 1..4: the credit images; 5: the marker image.
const std::vector<uint8_t>& BuiltInImage(int number);
