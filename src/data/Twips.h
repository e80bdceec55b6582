#pragma once

namespace quelta {

// Window sizes and places are kept in twips, as the screens were designed;
// 15 twips make one pixel at 96 dpi, rounded to the nearest pixel.
inline constexpr int pixels(int twips)
{
    return (twips + 7) / 15;
}

} // namespace quelta
