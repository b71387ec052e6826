/*
 * Moves pictures between cairo surfaces and PNG or JPEG files. Writing creates the target
 * directory, encodes into a neighbouring .tmp file and renames it to the final name as the last
 * step. Reading picks the decoder from the file name and hands back a surface that the caller must
 * destroy. The JPEG paths convert row by row between cairo's 32-bit pixels and packed RGB bytes.
 */
#include "tools/assetgen/image_io.h"

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace assetgen {

// Directories that already exist are fine; a failure to create one throws, as no error_code is
// passed.
void makeParentDirs(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

static bool commit(const std::string& tmp, const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool writePng(cairo_surface_t* s, const std::string& path) {
    makeParentDirs(path);
    std::string tmp = path + ".tmp";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    return commit(tmp, path);
}

bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
    makeParentDirs(path);
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    // Finishes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set a quality, so
    // jpeg_set_quality must come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(w * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, so the loop needs no counter. Pixels are
        // 0xAARRGGBB words: 0xffffd23f becomes 255, 210, 63. Alpha is dropped.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int i = 0; i < w; ++i) {
            row[i * 3] = (src[i] >> 16) & 255;
            row[i * 3 + 1] = (src[i] >> 8) & 255;
            row[i * 3 + 2] = src[i] & 255;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    // Writes out the remaining data through f, so f must still be open here.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return commit(tmp, path);
}

static cairo_surface_t* readJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Must sit between reading the header, which chooses a default, and starting; the three-byte
    // row layout below relies on it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = cinfo.output_width, h = cinfo.output_height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(w * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        int y = cinfo.output_scanline;
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int i = 0; i < w; ++i)
            dst[i] = 0xff000000u | (row[i * 3] << 16) | (row[i * 3 + 1] << 8) | row[i * 3 + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    // Tells cairo that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(s);
    return s;
}

// Only a lower-case .jpg ending selects JPEG; other names go to the PNG reader.
cairo_surface_t* readImage(const std::string& path) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") return readJpeg(path);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports failure through an error surface, not null, so it is released and turned into
    // null here.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace assetgen
