#include "tests/rendering/compare/RgbPicture.h"

#include "assets/Image.h"
#include "assets/PngCodec.h"
#include "foundation/File.h"

namespace Qx::Test {

RgbPicture::RgbPicture(unsigned width, unsigned height)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 3) {}

bool RgbPicture::Load(const std::string& path, std::string& error) {
    Image image;
    String file("%s", path.c_str());
    if (!FileExists(file.GetBuffer()) || !image.Load(file) || image.GetWidth() == 0) {
        error = "cannot read the picture '" + path + "'";
        return false;
    }
    unsigned channels = 0;
    if (image.GetFormat() == uint(Image::Format::RGB)) channels = 3;
    if (image.GetFormat() == uint(Image::Format::RGBA)) channels = 4;
    if (channels == 0) {
        error = "the picture '" + path + "' is neither RGB nor RGBA";
        return false;
    }
    *this = RgbPicture(image.GetWidth(), image.GetHeight());
    const byte* source = image.GetPixels();
    for (size_t pixel = 0; pixel < size_t(mWidth) * mHeight; ++pixel) {
        for (unsigned channel = 0; channel < 3; ++channel)
            mPixels[pixel * 3 + channel] = source[pixel * channels + channel];
    }
    return true;
}

bool RgbPicture::Save(const std::string& path) const {
    if (mPixels.empty()) return false;
    return Codec::SavePng(String("%s", path.c_str()), mPixels.data(), mWidth, mHeight, 3);
}

byte* RgbPicture::At(unsigned x, unsigned y) {
    return mPixels.data() + (size_t(mHeight - 1 - y) * mWidth + x) * 3;
}

const byte* RgbPicture::At(unsigned x, unsigned y) const {
    return mPixels.data() + (size_t(mHeight - 1 - y) * mWidth + x) * 3;
}

}  // namespace Qx::Test
