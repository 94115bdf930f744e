// The title's context object: made by start-up, owned by the engine. It reads the title's
// part of the definition block: the title's page and template references, script-variable
// and object ids, the edge masks, the postcard and sticker catalogues, the style table and the
// glyph-strip fonts, and it holds the one pair of strip bitmaps the text code draws with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/VQCPageHistory.h"
#include "sprites/VQCTitleContextBase.h"
#include "foundation/VQCString.h"
#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCShapeMask.h"
#include "graphics/VQCStyleTable.h"
#include "title/VQCPostcardCatalogue.h"
#include "title/VQCStickerCatalogue.h"

class VQCTitleContext : public VQCTitleContextBase {
public:
    // Start-up has set the language up by now; the case maps and sort weights follow it.
    VQCTitleContext();
    ~VQCTitleContext() override;

    // Installs the text code's hooks into this context.
    std::int16_t Initialise() override;
    // Reads the block in record order; stops at the first part that cannot be read.
    std::int16_t Load(VQCInStream& stream) override;

    // The wave device's volume abilities (read when the context is made) and the ambient
    // sound's wave-out device, which its player sets while it plays.
    std::int16_t CanSetVolume() override { return m_CanSetVolume; }
    std::int16_t CanSetStereoVolume() override { return m_CanSetStereoVolume; }
    win::HWAVEOUT GetAmbientWaveOut() override { return m_AmbientWaveOut; }
    void SetAmbientWaveOut(win::HWAVEOUT device) { m_AmbientWaveOut = device; }

    // Pushes an entry of the page shown; a page shown twice in a row is stored once.
    std::int16_t RecordHistory(std::int32_t pageRef) override;
    // Goes back one page.
    std::int16_t GoBack() override;
    VQCPageHistory& GetPageHistory() { return m_History; }

    // Style table (null when it could not be read) and glyph-strip fonts.
    VQCStyleTable* GetStyleTable() const { return m_StyleTable.get(); }
    VQCBitmapFontList& GetGlyphFonts() { return m_GlyphFonts; }
    // The first glyph font of that name (compared without case), or null.
    VQCBitmapFont* FindGlyphFont(const char* name);
    // Makes `name` the current strip name, deletes the pair held and loads the bitmaps
    // name + "1d" (normal) and name + "2d" (highlight) in the current palette; a font whose
    // strips the program does not carry gets the pair drawn at load time.
    void LoadGlyphBitmaps(const char* name);
    const VQCStringObj& GetGlyphBaseName() const { return m_GlyphBaseName; }
    const VQCDib& GetGlyphBitmap1() const { return m_GlyphBitmap1; }
    const VQCDib& GetGlyphBitmap2() const { return m_GlyphBitmap2; }

    VQCShapeMask* GetEdgeMask(int i) const { return i >= 0 && i < 4 ? m_EdgeMasks[i].get() : nullptr; }
    VQCPostcardCatalogue& GetPostcardCatalogue() { return m_PostcardCatalogue; }
    VQCStickerCatalogue& GetStickerCatalogue() { return m_StickerCatalogue; }

    // Fields of the record: page references, template ids and ids.
    std::int32_t* GetMapPageRef() { return &m_PassThroughPage; }
    std::int32_t* GetPlacesPageRef() { return &m_PlacesTemplate; }
    std::int32_t* GetPlacesReplacedRef() { return &m_ReplacedTemplate; }
    std::int32_t* GetCloseTargetRef() { return &m_CloseTargetTemplate; }
    std::int32_t* GetPostcardPageRef() { return &m_PostcardPage; }
    std::int32_t* GetOptionsPageRefAddr() { return &m_OptionsTemplate; }
    std::int32_t GetOptionsReturnPage() const { return m_OptionsReturnPage; }
    std::int32_t GetCityVariantTemplate(int cityFlag) const {
        return cityFlag != 0 ? m_CityTemplate1 : m_CityTemplate0;
    }
    std::int32_t GetState2ClosePage() const { return m_State2ClosePage; }
    std::int32_t GetAutoClosePage() const { return m_AutoClosePage; }
    // Script-variable name ids, in record order (scrapbook, seen movies, trek face, trek start,
    // trek part, trek number, the seventh and the eighth).
    std::int32_t* GetVarId(int i) { return i >= 0 && i < 8 ? &m_VarIds[i] : nullptr; }
    std::int32_t* GetCityButtonId() { return &m_CityButtonId; }
    std::int32_t* GetNameBoxId() { return &m_NameBoxId; }
    std::int32_t* GetCertDateBoxId() { return &m_CertDateBoxId; }
    std::int32_t GetHomeTemplate(int i) const { return i >= 0 && i < 4 ? m_HomeTemplates[i] : 0; }
    const VQCStringObj& GetSoundName1() const { return m_SoundName1; }
    const VQCStringObj& GetSoundName2() const { return m_SoundName2; }
    std::int16_t SetSoundName1(const char* name) {
        m_SoundName1 = name;
        return 1;
    }
    std::int16_t SetSoundName2(const char* name) {
        m_SoundName2 = name;
        return 1;
    }
    // The go-to state: the open sound the GoTo action hands to the next page's Display panels.
    std::int16_t SetGoToName(const char* name) {
        m_GoToName = name;
        return 1;
    }
    const VQCStringObj& GetGoToName() const { return m_GoToName; }
    std::int16_t SetGoToFlag(std::int16_t flag) {
        m_GoToFlag = flag;
        return 1;
    }
    std::int16_t GetGoToFlag() const { return m_GoToFlag; }

private:
    struct DrawnStrips {
        VQCStringObj name;
        std::vector<std::uint8_t> normal;  // packed DIBs
        std::vector<std::uint8_t> highlight;
    };

    // Draws the pair of every font whose strips the program does not carry.
    void DrawMissingStrips();
    void DeleteGlyphBitmaps();

    // Fields 1-27.
    std::int32_t m_UnusedPage = 0;
    std::int32_t m_PassThroughPage = 0;
    std::int32_t m_PlacesTemplate = 0;
    std::int32_t m_ReplacedTemplate = 0;
    std::int32_t m_CloseTargetTemplate = 0;
    std::int32_t m_CityTemplate1 = 0;
    std::int32_t m_CityTemplate0 = 0;
    std::int32_t m_PostcardPage = 0;
    std::int32_t m_State2ClosePage = 0;
    std::array<std::int32_t, 8> m_VarIds{};
    std::int32_t m_CityButtonId = 0;
    std::int32_t m_NameBoxId = 0;
    std::int32_t m_CertDateBoxId = 0;
    std::array<std::int32_t, 4> m_HomeTemplates{};
    std::int32_t m_AutoClosePage = 0;
    std::int32_t m_OptionsTemplate = 0;
    std::int32_t m_OptionsReturnPage = 0;
    VQCStringObj m_SoundName1;
    VQCStringObj m_SoundName2;
    VQCStringObj m_GoToName;
    std::int16_t m_GoToFlag = 0;
    std::array<std::unique_ptr<VQCShapeMask>, 4> m_EdgeMasks;
    VQCPostcardCatalogue m_PostcardCatalogue;
    VQCStickerCatalogue m_StickerCatalogue;
    std::unique_ptr<VQCStyleTable> m_StyleTable;
    VQCBitmapFontList m_GlyphFonts;
    VQCStringObj m_GlyphBaseName;
    VQCDib m_GlyphBitmap1;
    VQCDib m_GlyphBitmap2;
    std::vector<DrawnStrips> m_DrawnStrips;
    bool m_HooksInstalled = false;
    VQCPageHistory m_History;
    std::int16_t m_CanSetVolume = 0;
    std::int16_t m_CanSetStereoVolume = 0;
    win::HWAVEOUT m_AmbientWaveOut = nullptr;
};
