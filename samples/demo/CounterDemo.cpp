/*
 * Builds a click counter out of title records: pictures, a sound, a panel with its objects, and
 * two scripts that run later, in the finished title. AddCounter writes the files first, then
 * declares the script global and the built-ins, and last adds the panel whose bindings carry the
 * scripts from OnOpen and OnClick. Both scripts work on the one global and share ShowCount, which
 * picks a digit picture by its file name. The file names, the function ids and the object ids
 * therefore have to agree between the scripts and AddCounter. No counting happens in the C++ code,
 * which only assembles the instructions.
 */
#include "CounterDemo.h"

#include <array>
#include <cmath>

#include "DemoHelpers.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/MediaActions.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"
#include "tools/titlewriter/SoundWriter.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;
namespace code = titlewriter::script;
using V = tw::ScriptValueRecord;

// The scripts refer to the global by this number, and AddCounter has to declare it under the same
// one.
constexpr std::int32_t kCount = 1;  // the global count
constexpr std::int32_t kReadIniNumber = 6, kWriteIniNumber = 8, kNumberToText = 10;  // functions = built-ins
constexpr std::int32_t kPanelId = 300;
constexpr std::int32_t kDigitId = 301;
constexpr std::int32_t kButtonId = 302;
constexpr std::int32_t kHotspotId = 303;
// The same property number as in SetFileAction (DemoHelpers.cpp), which also assigns a picture
// name to an object.
constexpr std::int32_t kFileProperty = 24;
constexpr int kSoundRate = 22050;

// A seven-segment digit, 80 x 120.
tw::Picture Digit(int n, std::uint8_t back, std::uint8_t lit) {
    // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
    constexpr std::array<std::array<int, 4>, 7> kSegments = {{{14, 4, 66, 16},
                                                              {64, 12, 76, 58},
                                                              {64, 62, 76, 108},
                                                              {14, 104, 66, 116},
                                                              {4, 62, 16, 108},
                                                              {4, 12, 16, 58},
                                                              {14, 54, 66, 66}}};
    // Indexed by the digit, so n must be 0 to 9. Each letter is a row of kSegments, 'a' being row
    // 0: for 1, "bc" picks rows 1 and 2, the two bars on the right, and the rest keeps the
    // background colour.
    constexpr std::array<const char*, 10> kLit = {"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                                  "acdfg",  "acdefg", "abc", "abcdefg", "abcdfg"};
    tw::Picture p(80, 120, back);
    for (const char* s = kLit[static_cast<std::size_t>(n)]; *s != '\0'; ++s) {
        const auto& r = kSegments[static_cast<std::size_t>(*s - 'a')];
        p.Fill(r[0], r[1], r[2], r[3], lit);
    }
    return p;
}

// The "+1" button, 60 x 40: a raised face with a plus and a one.
tw::Picture Button(std::uint8_t face, std::uint8_t light, std::uint8_t shade, std::uint8_t ink) {
    tw::Picture p(60, 40, face);
    // The shade is filled after the light, so it wins the two corners where they overlap, top
    // right and bottom left.
    p.Fill(0, 0, 60, 2, light);
    p.Fill(0, 0, 2, 40, light);
    p.Fill(0, 38, 60, 40, shade);
    p.Fill(58, 0, 60, 40, shade);
    p.Fill(10, 18, 30, 22, ink);  // plus
    p.Fill(18, 10, 22, 30, ink);
    p.Fill(38, 10, 42, 30, ink);  // one
    p.Fill(34, 12, 38, 15, ink);
    p.Fill(34, 28, 46, 30, ink);
    return p;
}

// The button's click, 40 ms: a 1.8 kHz ring that dies away at once over a lower knock.
std::vector<double> Click() {
    const double pi = 3.14159265358979323846;
    // The product has to come first, since 40 / 1000 is 0 in integers: 22050 * 40 = 882000, and /
    // 1000 gives 882 samples.
    std::vector<double> out(kSoundRate * 40 / 1000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // Near the end, at t = 0.04, the ring is down to exp(-8), about 0.0003, and the knock to
        // 0.5 * exp(-4), about 0.009, so little is cut off.
        out[i] = std::cos(2 * pi * 1800 * t) * std::exp(-t / 0.005) + 0.5 * std::cos(2 * pi * 500 * t) * std::exp(-t / 0.01);
    }
    return out;
}

// Pushes the arguments from left to right and then the call, in postfix order. Their number, order
// and types have to match the parameter list that AddCounter declares for the function.
tw::ScriptExpressionRecord Call(std::int32_t function, std::vector<V> arguments) {
    tw::ScriptExpressionRecord e;
    for (V& v : arguments) e.Push(std::move(v));
    return e.Call(function);
}

// digit.File = "digit" + NumberToText(count MOD 10); the picture loader adds the extension.
void ShowCount(tw::ScriptAssembler& a) {
    // In postfix order "digit" waits while the number is worked out. With a count of 27, 27 MOD 10
    // leaves 7, NumberToText makes it "7", and the final add joins the two to "digit7", one of the
    // files AddCounter writes.
    tw::ScriptExpressionRecord file;
    file.Push(V::String("digit")).Push(V::Name(kCount)).Push(V::Number(10)).Op(code::kModulo).Call(kNumberToText);
    file.Op(code::kAdd);
    a.Assign(tw::Expr(V::Object(kDigitId, kFileProperty, code::kString)), file);
}

// On the button's click: count = count + 1, the digit, the count into the INI file, and the
// click sound.
tw::ScriptProcedureRecord OnClick(tw::TitleWriter& title) {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    // The count changes first, so that the digit and the INI entry below both take the new value.
    a.Assign(tw::Expr(V::Name(kCount)), tw::Binary(V::Name(kCount), code::kAdd, V::Number(1)));
    ShowCount(a);
    a.Evaluate(Call(kWriteIniNumber, {V::String("Demo"), V::String("Count"), V::Name(kCount), V::String("demo.ini")}));
    tw::WaveFields click;
    click.name = title.Str(std::string("\\") + kClickSound);  // below the data folder
    click.blocking = 0;
    a.Post(tw::WaveAction(kw::PLAYWAVE, click));
    a.Finish();
    return p;
}

// On the panel's opening: the count from the INI file (0 the first time), and its digit.
tw::ScriptProcedureRecord OnOpen() {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    // Section, key and file name have to be the ones OnClick writes, or the stored count is not
    // found and the 0 is used.
    a.Assign(tw::Expr(V::Name(kCount)),
             Call(kReadIniNumber, {V::String("Demo"), V::String("Count"), V::Number(0), V::String("demo.ini")}));
    // The bitmap's record names "digit0", so a stored count such as 12 needs its "digit2" set
    // here.
    ShowCount(a);
    a.Finish();
    return p;
}

}  // namespace

bool AddCounter(tw::TitleWriter& title, tw::ScriptGlobalsRecord& globals, const std::string& dir,
                const std::vector<tw::Rgb>& palette, CounterPanel& out, const std::vector<tw::ObjectRecord>& more) {
    const std::uint8_t black = Nearest(palette, {0, 0, 0});
    const std::uint8_t green = Nearest(palette, {0, 255, 0});
    const std::uint8_t grey = Nearest(palette, {192, 192, 192});
    const std::uint8_t white = Nearest(palette, {255, 255, 255});
    const std::uint8_t dark = Nearest(palette, {128, 128, 128});
    // The files are written before the title and the globals are touched, so a false return leaves
    // both unchanged, though files already written stay. `dir` has to exist, as WriteFile creates
    // no directories.
    for (int n = 0; n < 10; ++n)
        if (!WriteFile(dir + "/digit" + std::to_string(n) + ".dib", tw::BmpBytes(Digit(n, black, green), palette)))
            return false;
    if (!WriteFile(dir + "/plus.dib", tw::BmpBytes(Button(grey, white, dark, black), palette))) return false;
    if (!WriteFile(dir + "/" + kClickSound + ".wav", tw::WavBytes(Click(), kSoundRate))) return false;

    globals.globalVariables.push_back(tw::ScriptVariableRecord::Number(kCount, 0));
    globals.functions.push_back(tw::ScriptFunctionRecord::Builtin(
        kReadIniNumber, {code::kString, code::kString, code::kNumber, code::kString}, 600));
    globals.functions.push_back(tw::ScriptFunctionRecord::Builtin(
        kWriteIniNumber, {code::kString, code::kString, code::kNumber, code::kString}, 610));
    globals.functions.push_back(tw::ScriptFunctionRecord::Builtin(kNumberToText, {code::kNumber}, 620));
    // Function and built-in share one number here, so each id is paired with itself.
    for (std::int32_t id : {kReadIniNumber, kWriteIniNumber, kNumberToText}) globals.builtins.emplace_back(id, id);

    tw::PanelRecord panel;
    panel.panelId = kPanelId;
    panel.objects.push_back(tw::BitmapObject(Base(kDigitId, {240, 80, 320, 200}, 1), title.Str("digit0")));
    // The rectangle is 60 by 40, the size that Button draws. The hotspot below covers the same
    // rectangle one z level higher and carries the click binding; the bitmap has none.
    panel.objects.push_back(tw::BitmapObject(Base(kButtonId, {360, 120, 420, 160}, 1), title.Str("plus")));
    tw::HotspotRecord hotspot;
    hotspot.base = Base(kHotspotId, {360, 120, 420, 160}, 2);
    hotspot.base.cursor = title.Str("hand");
    hotspot.base.bindings = {tw::BindingRecord{kw::on_click, {tw::CommandAction(OnClick(title))}, {}}};
    panel.objects.push_back(hotspot.Object());
    // The extra objects are copied in behind the counter's own, and must be in the panel before
    // AddPage takes it.
    panel.objects.insert(panel.objects.end(), more.begin(), more.end());
    panel.bindings = {tw::BindingRecord{kw::on_open, {tw::CommandAction(OnOpen())}, {}}};
    out.pageData = title.AddPage(tw::PanelDataRecord(kw::ScrollyPanel, panel));

    out.definition.panelType = kw::ScrollyPanel;
    out.definition.panelId = kPanelId;
    // Known only once AddPage has returned, so the definition is filled in after the panel's
    // record.
    out.definition.pageData = out.pageData;
    out.definition.colour = {255, 255, 255};
    out.definition.x = 0;
    out.definition.y = 140;
    out.definition.width = 640;
    out.definition.height = 276;  // the strips to the range controls and the sprite page lie below
    return true;
}

}  // namespace demo
