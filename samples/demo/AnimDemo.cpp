/*
 * Draws the pictures and animation frames of two title pages, cuts their sound from a tone file
 * and builds the records that place them. AddAnimPages drives it all: it reads the tone, draws
 * with the helpers above it, writes the files and only then adds the pages to the title. The
 * helpers work on pictures of palette indices, so the palette is applied only when a bitmap is
 * written. Files and records are tied together by name and by object id: a script that swaps a
 * picture or loads a film uses the base name of a file written here and the id of an object placed
 * here.
 */
#include "AnimDemo.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "DemoHelpers.h"
#include "TransitionsDemo.h"
#include "tools/aniwriter/AniWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kToneRate = 22050;
// 22050 * 100 / 1000 = 2205 samples, which is also the byte count since the sound is 8-bit mono.
constexpr std::size_t kBlock = kToneRate * kAnimBlockMs / 1000;
constexpr std::int32_t kCinemaPanelId = 1;
constexpr int kPageWidth = 640, kPageHeight = 460;
constexpr int kHorizon = 330;
// The sails turn about the hub; the animation covers the square they sweep.
constexpr int kHubX = 140, kHubY = 150, kSailLength = 86;
// The square leaves two pixels round the sails: it starts at x = 52 while the sails span 54 to
// 226, so a turning tip is never cut off.
constexpr int kMillLeft = kHubX - 88, kMillTop = kHubY - 88, kMillSize = 176;

// Palette indices, not RGB values. MakeColours fills them by position, so a member added or moved
// here must be added or moved there too.
struct Colours {
    std::uint8_t sky, grass, brick, roof, door, sail, spar, sackCloth, sackShade, flour, cabinet, glass, ink,
        board, wood;
};

Colours MakeColours(const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex) {
    auto c = [&](tw::Rgb rgb) { return Nearest(palette, rgb, transparentIndex); };
    return Colours{c({150, 200, 250}), c({60, 160, 60}),   c({170, 80, 50}),   c({90, 40, 30}), c({70, 40, 20}),
                   c({240, 230, 200}), c({120, 80, 40}),   c({190, 150, 90}),  c({130, 95, 50}), c({255, 255, 255}),
                   c({80, 50, 25}),    c({100, 110, 110}), c({0, 0, 0}),       c({255, 255, 255}), c({120, 70, 30})};
}

// The four sails turned by `angle` (radians), drawn over `p` (page coordinates).
void DrawSails(tw::Picture& p, double angle, const Colours& c) {
    // Each pixel of the square is tested against each arm, instead of stepping along the arms, so
    // a turned sail has no holes.
    for (int y = kHubY - kSailLength; y <= kHubY + kSailLength; ++y)
        for (int x = kHubX - kSailLength; x <= kHubX + kSailLength; ++x) {
            const double dx = x - kHubX, dy = y - kHubY;
            for (int k = 0; k < 4; ++k) {
                const double a = angle + k * kPi / 2;
                // Rotates the offset from the hub into the arm's own axes. At angle 0 the pixel
                // (190, 155) has dx 50 and dy 5, which gives arm 0 along 50 and across 5; the
                // other three arms reject it.
                const double along = dx * std::cos(a) + dy * std::sin(a);
                const double across = -dx * std::sin(a) + dy * std::cos(a);
                if (along < 0 || along > kSailLength || std::abs(across) > 9) continue;
                // The spar is the middle rib and the solid first 14 pixels by the hub. Beyond
                // that, a cross bar comes every 14 pixels and the two long edges are closed, with
                // cloth between: along 50 leaves 8 after % 14, so at across 5 it is cloth.
                const bool spar = std::abs(across) <= 2 || along < 14;
                const bool lattice = static_cast<int>(along) % 14 == 0 || std::abs(across) >= 8;
                p.At(x, y) = spar ? c.spar : (lattice ? c.spar : c.sail);
            }
        }
    // Drawn last, so the hub covers the place where the four arms overlap.
    p.Fill(kHubX - 5, kHubY - 5, kHubX + 6, kHubY + 6, c.door);
}

// The page without the sails: sky, meadow, the mill's tower, the television set and the boards
// the paragraphs are written on.
tw::Picture Ground(const Colours& c) {
    tw::Picture p(kPageWidth, kPageHeight, c.sky);
    p.Fill(0, kHorizon, kPageWidth, kPageHeight, c.grass);
    for (int y = kHubY; y < kHorizon; ++y) {
        // The tower widens from a half width of 22 at the hub to 44 in the row above the horizon.
        // Multiplying before the integer division matters: the quotient alone would be 0 in every
        // row.
        const int half = 22 + (y - kHubY) * 23 / (kHorizon - kHubY);
        p.Fill(kHubX - half, y, kHubX + half + 1, y + 1, c.brick);
    }
    for (int y = kHubY - 24; y < kHubY + 4; ++y) {
        // Grows from a point at row 126 to a half width of 25 at row 153. The last four rows
        // overlap the tower, so the roof has to be drawn after it.
        const int half = (y - (kHubY - 24)) * 26 / 28;
        p.Fill(kHubX - half, y, kHubX + half + 1, y + 1, c.roof);
    }
    p.Fill(kHubX - 10, kHorizon - 34, kHubX + 10, kHorizon, c.door);
    // The television: a cabinet round the screen, two feelers and two feet.
    const auto& s = kScreenRect;
    // Cabinet, dark rim and glass are filled from the largest to the smallest, each leaving a
    // border of the one before.
    p.Fill(s[0] - 16, s[1] - 16, s[2] + 16, s[3] + 20, c.cabinet);
    p.Fill(s[0] - 3, s[1] - 3, s[2] + 3, s[3] + 3, c.ink);
    p.Fill(s[0], s[1], s[2], s[3], c.glass);
    // The feelers start at 480, the middle of the screen rectangle (400 to 560), and rise outwards
    // one pixel per step. The 480 is a literal, so it has to be changed along with kScreenRect if
    // the set moves sideways.
    for (int i = 0; i < 40; ++i) {
        p.Fill(480 - i, s[1] - 16 - i, 482 - i, s[1] - 15 - i, c.ink);
        p.Fill(480 + i, s[1] - 16 - i, 482 + i, s[1] - 15 - i, c.ink);
    }
    p.Fill(s[0], s[3] + 20, s[0] + 10, s[3] + 28, c.cabinet);
    p.Fill(s[2] - 10, s[3] + 20, s[2], s[3] + 28, c.cabinet);
    for (const auto& r : {kLoadFilmRect, kCinemaRect, kBackToMenuFromAnimRect}) {
        p.Fill(r[0] - 6, r[1] - 4, r[2] + 6, r[3] + 4, c.wood);
        p.Fill(r[0] - 3, r[1] - 1, r[2] + 3, r[3] + 1, c.board);
    }
    return p;
}

// The rectangle must lie inside `from`, since no clipping is done here. Cut pictures keep the
// ground behind their subject, so they can replace that part of the page without a visible edge.
tw::Picture Crop(const tw::Picture& from, int left, int top, int width, int height) {
    tw::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.At(x, y) = from.At(left + x, top + y);
    return p;
}

// The sack beside the mill, on the page's own background: flat and empty, or full of flour.
tw::Picture Sack(const tw::Picture& ground, bool full, const Colours& c) {
    const auto& r = kSackRect;
    tw::Picture p = Crop(ground, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    const int w = p.width, h = p.height;
    if (!full) {
        // The sack is 60 by 60, so the heap covers rows 46 to 57 and its inset shrinks from 10 to
        // 7 pixels on the way down.
        for (int y = h - 14; y < h - 2; ++y) p.Fill(6 + (h - y) / 3, y, w - 6 - (h - y) / 3, y + 1, c.sackCloth);
        p.Fill(8, h - 4, w - 8, h - 2, c.sackShade);
        return p;
    }
    for (int y = 10; y < h - 2; ++y)
        for (int x = 0; x < w; ++x) {
            // An ellipse about (30, 34) with radii 26 and 24, so its top just reaches row 10,
            // where the loop starts. Columns more than 13 pixels right of the centre are shaded.
            const double dx = (x - w / 2.0) / 26, dy = (y - 34.0) / 24;
            if (dx * dx + dy * dy <= 1) p.At(x, y) = dx > 0.5 ? c.sackShade : c.sackCloth;
        }
    p.Fill(w / 2 - 8, 4, w / 2 + 8, 12, c.flour);
    p.Fill(w / 2 - 5, 12, w / 2 + 5, 15, c.sackShade);
    return p;
}

// The film in the television: a boat sailing over the waves, frame `k` of `frames`.
tw::Picture Boat(int k, int frames, const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex) {
    auto c = [&](tw::Rgb rgb) { return Nearest(palette, rgb, transparentIndex); };
    const int w = kScreenRect[2] - kScreenRect[0], h = kScreenRect[3] - kScreenRect[1];
    tw::Picture p(w, h, c({150, 200, 255}));
    const std::uint8_t sea = c({20, 80, 170}), crest = c({90, 150, 220});
    for (int x = 0; x < w; ++x) {
        // Adding 6 * k to x moves the wave six pixels to the left per frame, against the boat's
        // course; the surface stays within rows 69 to 75.
        const int top = 72 + static_cast<int>(std::lround(3 * std::sin((x + 6 * k) / 9.0)));
        p.Fill(x, top, x + 1, h, sea);
        p.Fill(x, top, x + 1, top + 2, crest);
    }
    // Runs from -40 in the first frame to 160, the screen's width, in the last, so the boat enters
    // at the left and has left at the right. `frames` must be at least 2 because of the divisor,
    // and Fill is given columns outside the picture at both ends.
    const int bx = -40 + (w + 40) * k / (frames - 1);
    const std::uint8_t hull = c({120, 60, 20}), sail = c({255, 255, 240}), mast = c({60, 30, 10});
    // The hull narrows from 44 pixels to 26. It is drawn after the sea, so its lower rows cover
    // the waves.
    for (int y = 0; y < 10; ++y) p.Fill(bx + y, 66 + y, bx + 44 - y, 67 + y, hull);
    p.Fill(bx + 20, 30, bx + 23, 66, mast);
    // A right-angled sail beside the mast, 1 pixel wide at the top and 16 at the bottom.
    for (int y = 0; y < 32; ++y) p.Fill(bx + 24, 32 + y, bx + 25 + y * 16 / 32, 33 + y, sail);
    return p;
}

// The cinema's film: the sun setting over the sea, frame `k` of `frames`.
tw::Picture Sunset(int k, int frames, const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex) {
    auto c = [&](tw::Rgb rgb) { return Nearest(palette, rgb, transparentIndex); };
    // Goes from 0 in the first frame to exactly 1 in the last, so `frames` must be at least 2.
    const double t = static_cast<double>(k) / (frames - 1);
    // Blends in RGB and looks up the palette afterwards; blending two palette indices would give
    // unrelated colours.
    auto mix = [&](tw::Rgb a, tw::Rgb b) {
        tw::Rgb m;
        for (int i = 0; i < 3; ++i) m[i] = static_cast<std::uint8_t>(std::lround(a[i] + (b[i] - a[i]) * t));
        return c(m);
    };
    constexpr int kSea = 110;
    tw::Picture p(kMovieWidth, kMovieHeight, mix({250, 190, 100}, {90, 40, 90}));
    const std::uint8_t sun = c({255, 220, 60});
    // The centre sinks from row 30 to row 130. With the sea at row 110 and a radius of 22, only
    // rows 108 and 109 of the sun are left in the last frame.
    const int sunY = 30 + static_cast<int>(std::lround(100 * t));
    for (int y = 0; y < kSea; ++y)
        for (int x = 0; x < kMovieWidth; ++x)
            if ((x - 120) * (x - 120) + (y - sunY) * (y - sunY) <= 22 * 22) p.At(x, y) = sun;
    p.Fill(0, kSea, kMovieWidth, kMovieHeight, mix({40, 60, 140}, {15, 20, 60}));
    return p;
}

// The cinema popup: red curtains round its dark screen and a row of seats.
tw::Picture Cinema(const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex) {
    auto c = [&](tw::Rgb rgb) { return Nearest(palette, rgb, transparentIndex); };
    const int w = kCinemaPopupRect[2] - kCinemaPopupRect[0], h = kCinemaPopupRect[3] - kCinemaPopupRect[1];
    tw::Picture p(w, h, c({40, 20, 20}));
    const std::uint8_t curtain = c({170, 20, 30}), fold = c({110, 10, 20});
    for (int x = 0; x < w; ++x) {
        // Leaves out the screen's columns and a margin of four, so between the top curtain and the
        // screen's frame the dark background shows.
        if (x >= kMovieX - 4 && x < kMovieX + kMovieWidth + 4) continue;
        p.Fill(x, 0, x + 1, h, x % 12 < 4 ? fold : curtain);
    }
    p.Fill(kMovieX - 4, kMovieY - 4, kMovieX + kMovieWidth + 4, kMovieY + kMovieHeight + 4, c({0, 0, 0}));
    p.Fill(0, 0, w, 16, curtain);
    // Ten seats, 20 pixels wide with gaps of 8: the last starts at 272, since 300 already fails
    // the test.
    for (int x = 20; x < w - 20; x += 28) p.Fill(x, h - 26, x + 20, h - 8, c({60, 30, 30}));
    return p;
}

// The tone cut into the blocks of `frames` frames after silent lead-in blocks; the tone
// sounds with every frame, silence past its end.
aniwriter::AniFile Animation(std::vector<tw::Picture> pictures, int left, int top, const std::vector<std::uint8_t>& tone) {
    aniwriter::AniFile ani;
    ani.a = 1;
    ani.b = kAnimLeadIn;
    ani.format = aniwriter::PcmFormat(1, kToneRate, 8);
    // 0x80 is the middle of the unsigned 8-bit range and so means silence; zero would be the
    // lowest level.
    for (int i = 0; i < kAnimLeadIn; ++i) ani.leadIn.emplace_back(kBlock, 0x80);
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        aniwriter::Frame f;
        f.left = static_cast<std::int16_t>(left);
        f.top = static_cast<std::int16_t>(top);
        f.right = static_cast<std::int16_t>(left + pictures[k].width);
        f.bottom = static_cast<std::int16_t>(top + pictures[k].height);
        // The pixels are moved out, which is why `pictures` is taken by value.
        f.pixels = std::move(pictures[k].pixels);
        f.sound.assign(kBlock, 0x80);
        // Frame k takes the tone from sample k * 2205 on, so frame 3 starts at 6615. If the tone
        // ends inside a block, the rest keeps the silence assigned above.
        for (std::size_t i = 0; i < kBlock && k * kBlock + i < tone.size(); ++i) f.sound[i] = tone[k * kBlock + i];
        ani.frames.push_back(std::move(f));
    }
    return ani;
}

bool WriteAnimation(const std::string& path, const aniwriter::AniFile& ani) { return WriteFile(path, ani.Build()); }

}  // namespace

// Both failure returns come before the title or `out` is touched, so a false result leaves no
// half-added page, though files may already have been written. On success two pages are added and
// two template ids used, `templateId` and the one after it.
bool AddAnimPages(tw::TitleWriter& title, const std::string& dir, const std::vector<tw::Rgb>& palette,
                  std::uint8_t transparentIndex, const std::string& toneFile, std::uint32_t templateId,
                  std::uint32_t menu, AnimPages& out) {
    std::ifstream in(toneFile, std::ios::binary);
    const std::vector<std::uint8_t> tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The film is the longest animation, so its 30 * 2205 = 66150 samples are enough for the other
    // two. A file that cannot be opened reads as empty and fails here as well.
    if (tone.size() < kBlock * kFilmFrames) return false;

    const Colours c = MakeColours(palette, transparentIndex);
    std::error_code ignored;
    // An error here is ignored because the results of the writes below decide whether the function
    // goes on.
    std::filesystem::create_directories(dir + "/anim", ignored);
    std::filesystem::create_directories(dir + "/cinema", ignored);
    const tw::Picture ground = Ground(c);
    tw::Picture page = ground;
    DrawSails(page, kPi / 4, c);
    std::vector<tw::Picture> mill, film, movie;
    // A quarter turn looks as the sails at rest again: the last frame is the page's own.
    for (int k = 1; k <= kMillFrames; ++k) {
        // Every frame starts from the bare ground; drawing on the frame before would leave the old
        // sails standing. Twelve frames over a quarter turn make 7.5 degrees each.
        tw::Picture frame = ground;
        DrawSails(frame, kPi / 4 + kPi / 2 * k / kMillFrames, c);
        mill.push_back(Crop(frame, kMillLeft, kMillTop, kMillSize, kMillSize));
    }
    for (int k = 0; k < kFilmFrames; ++k) film.push_back(Boat(k, kFilmFrames, palette, transparentIndex));
    for (int k = 0; k < kMovieFrames; ++k) movie.push_back(Sunset(k, kMovieFrames, palette, transparentIndex));
    bool ok = WriteFile(dir + "/anim/animroom.dib", tw::BmpBytes(page, palette));
    // The write stands before `&& ok`, so the remaining files are still attempted after one has
    // failed.
    ok = WriteFile(dir + "/anim/sackempty.dib", tw::BmpBytes(Sack(ground, false, c), palette)) && ok;
    ok = WriteFile(dir + "/anim/sackfull.dib", tw::BmpBytes(Sack(ground, true, c), palette)) && ok;
    // The mill's frames start at 0, 0 because its hotspot record gives the place, as the cinema's
    // movie record does. The film's frames carry the screen's page coordinates themselves, as the
    // television's own rectangle is that of the control below.
    ok = WriteAnimation(dir + "/anim/mill.ani", Animation(std::move(mill), 0, 0, tone)) && ok;
    ok = WriteAnimation(dir + "/anim/" + std::string(kFilmName) + ".ani",
                        Animation(std::move(film), kScreenRect[0], kScreenRect[1], tone)) && ok;
    ok = WriteFile(dir + "/cinema/cinema.dib", tw::BmpBytes(Cinema(palette, transparentIndex), palette)) && ok;
    ok = WriteAnimation(dir + "/cinema/sunset.ani", Animation(std::move(movie), 0, 0, tone)) && ok;
    if (!ok) return false;

    // The page's template, and the cinema's: a popup without a caption bar.
    tw::PanelDefRecord sheet;
    sheet.panelType = kw::ScrollyPanel;
    sheet.panelId = kAnimPanelId;
    sheet.colour = {150, 200, 250};
    sheet.width = kPageWidth;
    sheet.height = kPageHeight;
    tw::TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = templateId;
    base.panels = {sheet};
    base.panelIds = {kAnimPanelId};
    tw::PanelDefRecord screen;
    screen.panelType = kw::ScrollyPanel;
    screen.panelId = kCinemaPanelId;
    screen.width = static_cast<std::int16_t>(kCinemaPopupRect[2] - kCinemaPopupRect[0]);
    screen.height = static_cast<std::int16_t>(kCinemaPopupRect[3] - kCinemaPopupRect[1]);
    tw::TemplateRecord popup;
    popup.pageType = kw::POPUP_PAGE;
    popup.templateId = templateId + 1;
    popup.width = screen.width;
    popup.height = screen.height;
    popup.position = {{kCinemaPopupRect[0], kCinemaPopupRect[1]}};
    popup.singleInstance = 1;
    popup.panels = {screen};
    popup.panelIds = {kCinemaPanelId};
    out.templates = {base, popup};

    // The page count before adding is the index of the next page. The cinema's index is worked out
    // ahead because the link to it is built first, so the two AddPage calls must stay in this
    // order with no other page added between them.
    out.page = static_cast<std::uint32_t>(title.PageCount());
    out.cinema = out.page + 1;
    tw::PanelRecord panel;
    panel.panelId = kAnimPanelId;
    // Running ids for objects that no script addresses. They have to stay below 10, where the
    // fixed ids of mill, sack and television begin.
    std::int32_t id = 1;
    panel.objects.push_back(tw::BitmapObject(Base(id++, {0, 0, kPageWidth, kPageHeight}, 0), title.Str("animroom")));
    panel.objects.push_back(
        tw::ParaTextObject(Base(id++, {0, 24, kPageWidth, 60}, 1), kTransitionHeadingStyle, "Animations", 0));
    panel.objects.push_back(tw::BitmapObject(Base(kSackId, kSackRect, 1), title.Str("sackempty")));
    // The mill: a click turns its sails with the tone; the engine is busy meanwhile.
    tw::AnimHotspotRecord spot;
    spot.base = Base(kMillId, kMillRect, 3);
    spot.base.cursor = title.Str("hand");
    // When the animation finishes, the sack object is given the other picture. The name is that of
    // sackfull.dib above without its extension, so the two must be renamed together.
    spot.base.bindings = {tw::BindingRecord{kw::on_finish, {SetFileAction(kSackId, "sackfull")}, {}}};
    spot.name = title.Str("mill");
    spot.x = kMillLeft;
    spot.y = kMillTop;
    spot.busy = 1;
    spot.messageValue = 1;
    panel.objects.push_back(spot.Object());
    // The television starts without a film: its play button is grey until the loader's click.
    tw::AnimControlRecord tv;
    tv.base = Base(kTvId, kTvRect, 3);
    tv.flags = tv.base.flags = tw::kObjectPreload;  // the film is opened when it is given
    tv.rect = kTvRect;
    tv.cursor = title.Str("hand");
    panel.objects.push_back(tv.Object());
    AddLink(title, panel, id, kLoadFilmRect, kTransitionEntryStyle, "Give the television its film",
            SetFileAction(kTvId, kFilmName));
    AddLink(title, panel, id, kCinemaRect, kTransitionEntryStyle, "Open the cinema",
            tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(out.cinema)));
    AddLink(title, panel, id, kBackToMenuFromAnimRect, kTransitionEntryStyle, "Back to the menu", ChangePage(menu, 0));
    tw::PageRecord animPage;
    animPage.pageType = kw::BASE_PAGE;
    animPage.templateId = templateId;
    // Names the folder below `dir` that this page's files were written to.
    animPage.name = title.Str("\\anim\\");
    animPage.AddPanel(kw::ScrollyPanel, panel);
    title.AddPage(animPage.Bytes());

    // The cinema: its film starts when it opens and closes the popup at its end.
    tw::PanelRecord hall;
    hall.panelId = kCinemaPanelId;
    const int w = kCinemaPopupRect[2] - kCinemaPopupRect[0], h = kCinemaPopupRect[3] - kCinemaPopupRect[1];
    hall.objects.push_back(tw::BitmapObject(Base(1, {0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)}, 0),
                                            title.Str("cinema")));
    tw::MovieControlRecord sunset;
    // Coordinates within the popup, not the page: the film covers 40, 40 to 280, 200, the dark
    // area that Cinema leaves between the curtains.
    sunset.base = Base(2, {kMovieX, kMovieY, kMovieX + kMovieWidth, kMovieY + kMovieHeight}, 1);
    sunset.base.flags = tw::kObjectPreload | tw::kObjectAutoPlay;
    sunset.base.cursor = title.Str("hand");
    sunset.name = "sunset";
    sunset.x = kMovieX;
    sunset.y = kMovieY;
    sunset.messageValue = 2;
    sunset.closeAtEnd = 1;
    hall.objects.push_back(sunset.Object());
    tw::PageRecord cinema;
    cinema.pageType = kw::POPUP_PAGE;
    cinema.templateId = templateId + 1;
    cinema.name = title.Str("\\cinema\\");
    cinema.AddPanel(kw::ScrollyPanel, hall);
    title.AddPage(cinema.Bytes());
    return true;
}

}  // namespace demo
