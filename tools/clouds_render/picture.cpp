// Back-buffer readback, contact-sheet layout and PNG output.
#include "picture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "output_file.h"

namespace clouds_render {

namespace {

// Used for every byte of the sheet before the cells are copied in, so gaps, empty grid slots and
// skipped cells all show this colour.
constexpr uint8_t SheetBackground[3] = {40, 40, 40}; // gap colour, darker than any sky

} // namespace

// Returns a tightly packed RGB picture, 3 bytes per pixel with no row padding, top row first. Pack
// alignment is set to 1 because widths are not always multiples of 4: at width 281 a row is 843
// bytes, and with alignment 4 GL would pad each row to 844 bytes and write past the buffer.
Picture ReadBackBuffer(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));

    // Read what the frame drew before the swap; leave the context as the frame left it.
    GLint readBuffer = GL_BACK, packAlignment = 4;
    // The current read buffer and pack alignment are saved here and restored after the read, so
    // the frame's own GL state is unchanged.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));

    // GL gives the bottom row first; pictures are stored top row first.
    p.rgb.resize(bottomUp.size());
    // For example, with height 600, row 0 of the picture is copied from bottomUp row 599, and row
    // 599 from bottomUp row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&p.rgb[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return p;
}

// Lays the cells out in a grid of at most SheetColumns per row, with SheetGap pixels around and
// between them. The first cell sets the cell size. No cells gives an empty Picture, which WritePng
// refuses.
Picture ComposeSheet(const std::vector<Picture>& cells) {
    Picture sheet;
    if (cells.empty()) return sheet;
    const int cw = cells.front().width, ch = cells.front().height;
    const int count = static_cast<int>(cells.size());
    // For example, 7 cells with SheetColumns at 4 give across 4 and down (7 + 3) / 4 = 2; with
    // 280x210 cells the sheet is 1120 + 5 gaps wide and 420 + 3 gaps high.
    const int across = count < SheetColumns ? count : SheetColumns;
    const int down = (count + SheetColumns - 1) / SheetColumns;
    sheet.width = across * cw + (across + 1) * SheetGap;
    sheet.height = down * ch + (down + 1) * SheetGap;
    const size_t sheetRow = static_cast<size_t>(sheet.width) * 3;
    sheet.rgb.resize(sheetRow * static_cast<size_t>(sheet.height));
    for (size_t i = 0; i < sheet.rgb.size(); i += 3)
        std::memcpy(&sheet.rgb[i], SheetBackground, 3);

    for (int n = 0; n < count; ++n) {
        const Picture& cell = cells[static_cast<size_t>(n)];
        // A cell whose size differs from the first is skipped and its slot keeps the background
        // colour, because copying its rows at the first cell's size would read past its pixels.
        if (cell.width != cw || cell.height != ch) continue;
        const int left = SheetGap + (n % SheetColumns) * (cw + SheetGap);
        const int top = SheetGap + (n / SheetColumns) * (ch + SheetGap);
        const size_t cellRow = static_cast<size_t>(cw) * 3;
        for (int y = 0; y < ch; ++y)
            std::memcpy(
                &sheet.rgb[static_cast<size_t>(top + y) * sheetRow + static_cast<size_t>(left) * 3],
                &cell.rgb[static_cast<size_t>(y) * cellRow], cellRow);
    }
    return sheet;
}

// The picture is refused when it has no area or when its byte count is not width × height × 3.
std::string WritePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
        return "cannot write " + path + ": no picture";
    return tool_support::WritePngFile(path, picture.width, picture.height, 3, picture.rgb.data());
}

// For example, "out/clouds.png" with number 3 gives "out/clouds-0003.png". Numbers above 9999 just
// widen the suffix, so 10000 gives "-10000".
std::string NumberedPath(const std::string& path, int number) {
    const std::filesystem::path p(path);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%04d", number);
    std::filesystem::path numbered =
        p.parent_path() / (p.stem().string() + suffix + p.extension().string());
    return numbered.string();
}

} // namespace clouds_render
