// Writes a picture of the Windows main window, frame included, as it looks
// at start, for the README (under Wine, on an X display):
//   wine win32_window_picture.exe docs\window-win32.png
// Fails unless the window could be drawn and the picture was written.

#include "Form1.h"
#include "WindowMessages.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// CRC-32 as PNG chunks use it: the register starts with all bits set and is inverted at the end.
std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the body alone, while the checksum also covers the kind.
void AppendChunk(std::string& png, const char* kind, const std::string& body)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(body.size()));
    const std::string typed = kind + body;
    png += typed;
    AppendBigEndian(png, Crc32(typed));
}

// An 8-bit RGB PNG of the rows (top first, BGRA as the system gives them),
// its data in stored (uncompressed) deflate blocks.
std::string Png(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            // BGRA bytes read as a little-endian number put red in bits 16 to 23; the top byte is
            // dropped.
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            raw += static_cast<char>((pixel >> 16) & 0xFF);
            raw += static_cast<char>((pixel >> 8) & 0xFF);
            raw += static_cast<char>(pixel & 0xFF);
        }
    }
    std::string zlib = "\x78\x01";
    // Adler-32 of the unpacked data; a single zero byte gives a = 1 and b = 1.
    std::uint32_t a = 1, b = 0;
    for (const unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The
    // test for 0 writes one block even for empty data.
    for (std::size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        // Bit 0 marks the last block; the zero bits above it mean "stored".
        zlib += static_cast<char>(at + size >= raw.size() ? 1 : 0);
        // The length goes low byte first, then its complement in the same order.
        zlib += static_cast<char>(size & 0xFF);
        zlib += static_cast<char>(size >> 8);
        zlib += static_cast<char>(~size & 0xFF);
        zlib += static_cast<char>((~size >> 8) & 0xFF);
        zlib.append(raw, at, size);
    }
    AppendBigEndian(zlib, (b << 16) | a);

    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", "");
    return png;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_window_picture FILE.png\n");
        return 2;
    }
    TForm1 form1;
    form1.Show();
    // Nothing else here runs a message loop; the pauses add up to at least half a second.
    mpremark::test::LetTheWindowsDraw(20, 25);

    RECT frame;
    ::GetWindowRect(form1.Handle(), &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Unlike GetDC, this covers the frame too, matching the size from GetWindowRect.
    const HDC window = ::GetWindowDC(form1.Handle());
    const HDC memory = ::CreateCompatibleDC(window);
    const HBITMAP bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    // As it is on the screen, frame and controls.
    const bool drawn = ::BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY) != FALSE;
    ::GdiFlush();
    // The bitmap owns these bits, so they are copied before it is deleted; rows of 32-bit pixels
    // have no padding.
    std::vector<std::uint32_t> pixels(static_cast<std::uint32_t*>(bits),
                                      static_cast<std::uint32_t*>(bits) + static_cast<std::size_t>(width) * height);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(form1.Handle(), window);
    if (!drawn) {
        std::fprintf(stderr, "win32_window_picture: the window could not be drawn\n");
        return 1;
    }
    // Text mode would turn each 0x0A byte into two and spoil the PNG.
    std::ofstream out(argv[1], std::ios::binary);
    out << Png(width, height, pixels);
    // Flushing here brings out late write errors; a failed open shows up here too.
    if (!out.flush()) {
        std::fprintf(stderr, "win32_window_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
