// The GDI font made from a font description, by family.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/VQCFont.h"
#include "platform/gdi/Gdi.h"
#include "support/HeadlessTest.h"

namespace {

class FontFamilies : public qz32test::HeadlessTest {};

TEST_F(FontFamilies, EachFamilyMakesItsLogicalFont) {
    // Family 0 takes its face from the caller. Families 1 to 4 each stand for a fixed face, so
    // they need no name, and only 3 asks for the symbol character set.
    struct Case {
        std::int32_t family;
        const char* face;  // for family 0
        const char* expectedFace;
        win::BYTE charSet;
        win::BYTE pitchAndFamily;
    };
    const Case cases[] = {
        {0, "Liberation Serif", "Liberation Serif", win::DEFAULT_CHARSET, win::DEFAULT_PITCH},
        {1, nullptr, "Times New Roman", 0, win::FF_ROMAN | win::VARIABLE_PITCH},
        {2, nullptr, "Arial", 0, win::FF_SWISS | win::VARIABLE_PITCH},
        {3, nullptr, "Symbol", win::SYMBOL_CHARSET, win::FF_ROMAN | win::VARIABLE_PITCH},
        {4, nullptr, "System", 0, win::DEFAULT_PITCH},
    };
    for (const Case& c : cases) {
        VQCFontSpec spec;
        // Init has one form that takes a face name and one that takes a family number. The name
        // form is what makes a spec of family 0.
        if (c.family == 0)
            spec.Init(c.face, 17, 700, 1);
        else
            spec.Init(c.family, 17, 700, 1);
        const VQCFont* font = VQCFontCache::GetFont(spec);
        ASSERT_NE(font->GetHandle(), nullptr);
        win::LOGFONTA lf;
        // GetObjectA returns the number of bytes it stored, so a full size shows that every field
        // checked below was filled in.
        ASSERT_EQ(win::GetObjectA(font->GetHandle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_STREQ(lf.lfFaceName, c.expectedFace) << "family " << c.family;
        EXPECT_EQ(lf.lfCharSet, c.charSet) << "family " << c.family;
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitchAndFamily) << "family " << c.family;
        // The height stays positive. GDI reads a positive height as the height of the cell and a
        // negative one as that of the characters.
        EXPECT_EQ(lf.lfHeight, 17);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfUnderline + lf.lfStrikeOut + lf.lfEscapement + lf.lfQuality, 0);
    }
}

TEST_F(FontFamilies, ASymbolCharacterSetMakesTheSymbolFontAndTheSameSpecOneHandle) {
    VQCFontSpec spec;
    spec.Init(2, 11, 400, 0);
    // Family 2 alone would give Arial, as in the table above. The character set overrules it.
    spec.m_CharSet = 1;
    const VQCFont* font = VQCFontCache::GetFont(spec);
    win::LOGFONTA lf;
    win::GetObjectA(font->GetHandle(), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Symbol");
    EXPECT_EQ(lf.lfCharSet, win::SYMBOL_CHARSET);
    // The count is taken after the first lookup, so the second lookup of an equal spec must find
    // that entry and add none.
    const std::size_t count = VQCFontCache::Count();
    EXPECT_EQ(VQCFontCache::GetFont(spec)->GetHandle(), font->GetHandle());
    EXPECT_EQ(VQCFontCache::Count(), count);
}

TEST_F(FontFamilies, TheDefaultFontIsTimesAtTwelve) {
    const VQCFont* font = VQCFontCache::GetDefaultFont();
    // Family 1 is the one that maps to Times New Roman, so the face read from the handle further
    // down has to agree with it.
    EXPECT_EQ(font->GetSpec().GetFamily(), 1);
    EXPECT_EQ(font->GetSpec().GetSize(), 12);
    EXPECT_EQ(font->GetSpec().GetWeight(), 400);
    EXPECT_EQ(font->GetSpec().GetItalic(), 0);
    win::LOGFONTA lf;
    win::GetObjectA(font->GetHandle(), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
}

}  // namespace
