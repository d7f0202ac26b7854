#pragma once
// The canvas a form paints on at a window's scale, for its backend: it takes the form's
// logical pixels and draws through the backend's own canvas in device pixels, with the
// font at its scaled height, so text is drawn sharp rather than stretched. The backend's
// canvas draws each picture at the window's scale (enlarged once, when first drawn); here
// only its place is mapped. At scale 1 every call passes through unchanged.

#include <cmath>
#include <string>

#include "platform/toolkit/pixel_scale.h"
#include "platform/toolkit/toolkit.h"

class ScaledCanvas : public TCanvas {
public:
    ScaledCanvas(TCanvas& device, const PixelScale& scale) : device_(device), scale_(scale) {}

    void FillRect(int x, int y, int width, int height, TColor color) override {
        const TRect place = scale_.ToDevice(TRect{x, y, width, height});
        device_.FillRect(place.Left, place.Top, place.Width, place.Height, color);
    }

    void DrawPicture(const TPicture& picture, int x, int y, int width, int height) override {
        const TRect place = scale_.ToDevice(TRect{x, y, width, height});
        device_.DrawPicture(picture, place.Left, place.Top, place.Width, place.Height);
    }

    // Rounded up: a caption that just fits on the device is not condensed, one that does
    // not fit is.
    int TextWidth(const TFont& font, const std::string& text) override {
        return ToLogicalWidth(device_.TextWidth(Scaled(font), text));
    }

    void PaintText(const TFont& font, const std::string& text, int x, int y, int width, int height,
                   TAlignment alignment, bool verticallyCentred, int drawnWidth) override {
        if (scale_.Unscaled()) {
            return device_.PaintText(font, text, x, y, width, height, alignment, verticallyCentred, drawnWidth);
        }
        const TFont scaled = Scaled(font);
        const TRect place = scale_.ToDevice(TRect{x, y, width, height});
        // At its own width the text keeps its own device width, which rounding could
        // otherwise make a pixel narrower, and so condensed.
        const int ownDeviceWidth = device_.TextWidth(scaled, text);
        const int deviceWidth =
            drawnWidth >= ToLogicalWidth(ownDeviceWidth) ? ownDeviceWidth : scale_.ToDevice(drawnWidth);
        device_.PaintText(scaled, text, place.Left, place.Top, place.Width, place.Height, alignment, verticallyCentred,
                          deviceWidth);
    }

private:
    int ToLogicalWidth(int deviceWidth) const {
        return scale_.Unscaled() ? deviceWidth : static_cast<int>(std::ceil(deviceWidth / scale_.Factor()));
    }

    TFont Scaled(const TFont& font) const {
        TFont scaled = font;
        scaled.Height = scale_.ToDevice(font.Height);
        return scaled;
    }

    TCanvas& device_;
    PixelScale scale_;
};
