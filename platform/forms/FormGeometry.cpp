#include "FormGeometry.h"

#include "TFont.h"
#include "TForm.h"

#include <algorithm>
#include <cmath>

namespace {

int ToDisplay(double value, int lowest)
{
    return static_cast<int>(std::clamp(std::round(value), double(lowest), double(kDisplayCoordinateLimit)));
}

double UsableScale(double displayScale)
{
    return displayScale > 0 && std::isfinite(displayScale) ? displayScale : 1;
}

}  // namespace

TDisplayRect OuterFrame(const TForm& form, double displayScale)
{
    const double scale = UsableScale(displayScale) * 96 / std::max(1, form.PixelsPerInch);
    return {ToDisplay(form.Left * scale, -kDisplayCoordinateLimit), ToDisplay(form.Top * scale, -kDisplayCoordinateLimit),
            ToDisplay(form.Width * scale, 0), ToDisplay(form.Height * scale, 0)};
}

int FontHeight(const TFont& font, double displayScale)
{
    const int height = ToDisplay(font.Height * UsableScale(displayScale), -kDisplayCoordinateLimit);
    if (height == 0 && font.Height != 0) return font.Height < 0 ? -1 : 1;
    return height;
}

TDisplayRect ClientArea(const TDisplayRect& outer, const TFrameMargins& frame)
{
    // In 64 bits, so that no frame a window manager reports can overflow.
    const auto clamp = [](long long value, int lowest) {
        return static_cast<int>(std::clamp<long long>(value, lowest, kDisplayCoordinateLimit));
    };
    return {clamp(static_cast<long long>(outer.Left) + frame.Left, -kDisplayCoordinateLimit),
            clamp(static_cast<long long>(outer.Top) + frame.Top, -kDisplayCoordinateLimit),
            clamp(static_cast<long long>(outer.Width) - frame.Left - frame.Right, 1),
            clamp(static_cast<long long>(outer.Height) - frame.Top - frame.Bottom, 1)};
}
