/*
 * Draws a landscape with a globe, builds the animation that turns the globe, and describes the
 * panel that shows and plays them. AddMediaStage picks the globe's colours once and hands them to
 * both the backdrop and the animation, so the painted globe and the moving one match. It writes
 * the files, appends the panel's data to the title and returns a definition that the caller still
 * has to put into a template. MediaTitleContext supplies the fonts and the paragraph style that
 * the panel's text refers to by id.
 */
#include "MediaDemo.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "DemoHelpers.h"
#include "tools/aniwriter/AniWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/MediaActions.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kStageBitmapId = 401;
// Sets the length of a sound block, the pitch of the tick and the format stored in the animation;
// if these disagreed, the sound would play at the wrong speed.
constexpr std::uint32_t kTickRate = 22050;
constexpr std::int32_t kCharStyle = 1, kParaStyle = 10;

// Filled by position in AddMediaStage, so the order matters. The two dark colours are for the rim
// of the disc; ice has no dark form.
struct GlobeColours {
    std::uint8_t sea, deepSea, land, darkLand, ice;
};

// The globe turned by `turn` (radians), kGlobeSize square; `outside` where the disc is not.
tw::Picture Globe(double turn, const GlobeColours& c, std::uint8_t outside) {
    tw::Picture p(kGlobeSize, kGlobeSize, outside);
    // The centre lies midway between the first and last pixel, which keeps the disc symmetric, and
    // the radius leaves a narrow margin inside the picture.
    const double centre = (kGlobeSize - 1) / 2.0;
    const double radius = kGlobeSize / 2.0 - 1;
    for (int y = 0; y < kGlobeSize; ++y)
        for (int x = 0; x < kGlobeSize; ++x) {
            const double dx = (x - centre) / radius, dy = (y - centre) / radius;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            // The pixel is taken as a point on a unit sphere seen from the front: nz is 1 at the
            // centre and 0 at the rim. d2 is at most 1 here, so the root and the arcsine are
            // defined. Only the longitude gets `turn`, so the globe spins about its upright axis.
            const double nz = std::sqrt(1 - d2);
            const double longitude = std::atan2(dx, nz) + turn;
            const double latitude = std::asin(dy);
            // True within about 0.89 of the radius; the ring outside gets the darker colours.
            const bool lit = nz > 0.45;
            std::uint8_t colour = lit ? c.sea : c.deepSea;
            // Ice wins over sea and land beyond 1.2 radians, about 69 degrees, towards both poles.
            // In the land pattern the longitude has whole factors, so it repeats after a full turn
            // and the last frame fits the globe at rest.
            if (std::abs(latitude) > 1.2) colour = c.ice;
            else if (std::sin(2 * longitude) * std::cos(3 * latitude) + 0.5 * std::sin(3 * longitude + 2 * latitude) > 0.4)
                colour = lit ? c.land : c.darkLand;
            p.At(x, y) = colour;
        }
    return p;
}

// The landscape behind the globe: a sky that lightens downwards, a sun and green hills; the
// globe at rest stands on it where the animation turns it.
tw::Picture Stage(const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex, const GlobeColours& globe) {
    tw::Picture p(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        // t starts at 0 and stays below 255, so red climbs from 90 towards 200 and green from 160
        // towards 230. At t = 127 the sky asked for is {144, 194, 240}.
        const int t = y * 255 / kStageHeight;
        const std::uint8_t sky = Nearest(palette, {static_cast<std::uint8_t>(90 + t * 110 / 255),
                                                   static_cast<std::uint8_t>(160 + t * 70 / 255), 240},
                                         transparentIndex);
        p.Fill(0, y, kStageWidth, y + 1, sky);
    }
    const std::uint8_t sun = Nearest(palette, {255, 230, 60}, transparentIndex);
    for (int y = 15; y < 55; ++y)
        for (int x = 560; x < 600; ++x)
            if ((x - 580) * (x - 580) + (y - 35) * (y - 35) <= 400) p.At(x, y) = sun;
    const std::uint8_t grass = Nearest(palette, {40, 150, 50}, transparentIndex);
    for (int x = 0; x < kStageWidth; ++x) {
        // The edge of the hills swings between rows 102 and 122.
        const int horizon = 112 + static_cast<int>(10 * std::sin(x / 55.0));
        p.Fill(x, horizon, x + 1, kStageHeight, grass);
    }
    // The board the paragraph is written on, on two posts.
    const std::uint8_t wood = Nearest(palette, {120, 70, 30}, transparentIndex);
    p.Fill(kParagraphLeft + 12, kParagraphBottom, kParagraphLeft + 18, kStageHeight - 22, wood);
    p.Fill(kParagraphRight - 18, kParagraphBottom, kParagraphRight - 12, kStageHeight - 22, wood);
    // Covers the tops of the posts; the white sheet drawn next leaves 4 pixels of wood showing on
    // each side.
    p.Fill(kParagraphLeft - 10, kParagraphTop - 10, kParagraphRight + 6, kParagraphBottom + 10, wood);
    p.Fill(kParagraphLeft - 6, kParagraphTop - 6, kParagraphRight + 2, kParagraphBottom + 6,
           Nearest(palette, {255, 255, 255}, transparentIndex));
    // Globe fills the area around the disc with the transparent index, and the copy skips it so
    // that the landscape stays. The globe's colours were chosen to avoid that index, so the disc
    // itself is copied whole.
    const tw::Picture rest = Globe(0, globe, transparentIndex);
    for (int y = 0; y < kGlobeSize; ++y)
        for (int x = 0; x < kGlobeSize; ++x)
            if (rest.At(x, y) != transparentIndex) p.At(kGlobeX + x, kGlobeY + y) = rest.At(x, y);
    return p;
}

// One block of 8-bit sound: a short falling tick, then silence.
std::vector<std::uint8_t> Tick(bool audible) {
    // 0x80 is silence in unsigned 8-bit sound. The block must hold at least the 330 samples
    // written below, about 15 ms, as the loop does not check its length.
    std::vector<std::uint8_t> block(kTickRate * kGlobeBlockMs / 1000, 0x80);
    if (!audible) return block;
    for (std::size_t i = 0; i < 330; ++i) {
        // A tone of 1800 Hz that shrinks by a factor of e every 60 samples. With an amplitude of
        // 70 the values stay between 58 and 198, and by sample 330 less than half a step is left,
        // so the tick runs into the silence smoothly.
        const double s = 70 * std::exp(-static_cast<double>(i) / 60) * std::sin(2 * kPi * 1800 * i / kTickRate);
        block[i] = static_cast<std::uint8_t>(128 + std::lround(s));
    }
    return block;
}

// One turn of the globe: frame k shows it turned by k twelfths, the last one at rest again.
aniwriter::AniFile GlobeAnimation(const GlobeColours& colours, std::uint8_t transparentIndex) {
    aniwriter::AniFile ani;
    ani.a = 1;
    ani.b = kGlobeLeadIn;
    ani.format = aniwriter::PcmFormat(1, kTickRate, 8);
    for (int i = 0; i < kGlobeLeadIn; ++i) ani.leadIn.push_back(Tick(false));
    // Counts from 1 because the globe at rest is already painted on the stage.
    for (int k = 1; k <= kGlobeFrames; ++k) {
        aniwriter::Frame f;
        f.right = kGlobeSize;
        f.bottom = kGlobeSize;
        f.pixels = Globe(2 * kPi * k / kGlobeFrames, colours, transparentIndex).pixels;
        f.sound = Tick(true);
        ani.frames.push_back(std::move(f));
    }
    return ani;
}

}  // namespace

// Returns false at the first file that cannot be written, before the title is changed. Only the
// page folders are created here, so `dir` itself has to exist.
bool AddMediaStage(tw::TitleWriter& title, const std::string& dir, const std::vector<std::string>& pageFolders,
                   const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex, MediaStage& out) {
    const GlobeColours colours{Nearest(palette, {40, 90, 210}, transparentIndex), Nearest(palette, {15, 45, 130}, transparentIndex),
                               Nearest(palette, {60, 180, 70}, transparentIndex), Nearest(palette, {25, 105, 35}, transparentIndex),
                               Nearest(palette, {225, 230, 240}, transparentIndex)};
    if (!WriteFile(dir + "/stage.dib", tw::BmpBytes(Stage(palette, transparentIndex, colours), palette))) return false;
    const std::vector<std::uint8_t> animation = GlobeAnimation(colours, transparentIndex).Build();
    // The animation is built once and stored in each folder; a page that shows the panel but is
    // not listed would have no globe.ani of its own.
    for (const std::string& folder : pageFolders) {
        std::error_code ignored;
        std::filesystem::create_directories(dir + "/" + folder, ignored);
        if (!WriteFile(dir + "/" + folder + "/globe.ani", animation)) return false;
    }

    tw::PanelRecord panel;
    panel.panelId = kStagePanelId;
    panel.objects.push_back(tw::BitmapObject(Base(kStageBitmapId, {0, 0, kStageWidth, kStageHeight}, 0), title.Str("stage")));
    tw::WaveFields drum;
    drum.name = title.Str("@nsbdrm1s");  // one of the program's own sounds
    drum.blocking = 0;
    tw::ObjectBaseRecord paragraph =
        Base(kParagraphId, {kParagraphLeft, kParagraphTop, kParagraphRight, kParagraphBottom}, 1);
    paragraph.cursor = title.Str("hand");
    paragraph.bindings = {tw::BindingRecord{kw::on_click, {tw::WaveAction(kw::PLAYWAVE, drum)}, {}}};
    panel.objects.push_back(tw::ParaTextObject(paragraph, kParaStyle, "Click here for a drum.", 0));
    tw::PicsFields globe;
    globe.name = "globe";  // in the folder of the page that shows the panel
    globe.transparent = 1;
    globe.stopMode = 0;  // the last frame stays
    // The same corner at which Stage paints the globe at rest; with another one, two globes would
    // show.
    globe.x = kGlobeX;
    globe.y = kGlobeY;
    // The narration, without holding the actions behind it; the globe waits for it to end, as
    // the queue plays one sound or animation at a time.
    tw::WaveFields narration;
    narration.name = title.Str("\\narrate");  // below the data path
    narration.blocking = 0;
    panel.bindings = {tw::BindingRecord{
        kw::on_open, {tw::WaveAction(kw::PLAYWAVE, narration), tw::PicsAction(kw::PLAYPICS, globe)}, {}}};
    out.pageData = title.AddPage(tw::PanelDataRecord(kw::ScrollyPanel, panel));

    // Type and id repeat those of the panel data appended above, and pageData ties the two
    // together.
    out.definition.panelType = kw::ScrollyPanel;
    out.definition.panelId = kStagePanelId;
    out.definition.pageData = out.pageData;
    out.definition.colour = {90, 160, 240};
    out.definition.width = kStageWidth;
    out.definition.height = kStageHeight;
    return true;
}

// The style lists are assigned, not added to, so this has to run before other code puts its styles
// into the same context. When no font is read, it returns false with the styles untouched.
bool MediaTitleContext(const std::string& glyphTable, tw::TitleContextRecord& out) {
    out.fonts = tw::ReadGlyphTable(glyphTable);
    if (out.fonts.empty()) return false;
    tw::CharStyleRecord text;
    text.id = kCharStyle;
    text.face = "Sans16";
    text.normalText = {0, 0, 128};
    out.styles.charStyles = {text};
    tw::ParaStyleRecord paragraph;
    paragraph.id = kParaStyle;
    paragraph.charStyle = kCharStyle;
    out.styles.paraStyles = {paragraph};
    return true;
}

}  // namespace demo
