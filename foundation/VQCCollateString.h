// Language-aware comparison of texts: accents folded onto their base letters or kept as
// letters of their own, case ignored, some punctuation dropped, and letters ordered by a weight
// table that the language can change. German compares in two passes of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCString.h"

// A text with a working copy that the normalisation steps rewrite. The copy grows as the
// steps need: an expansion can double the text.
class VQCCollateString : public VQCStringObj {
public:
    explicit VQCCollateString(const char* text);
    ~VQCCollateString() override = default;

    // Normalises both texts for the current language and compares them.
    virtual int CompareWith(const char* text, int limit);
    virtual int Compare(VQCCollateString& other, int limit);
    // Rewrites the working copy from the text with the steps of `language`.
    virtual void Normalise(std::uint16_t language);
    // The weighted comparison of the two working copies; limit < 0 means no limit.
    virtual int CompareNormalised(const VQCCollateString& other, int limit) const;
    virtual int ComparePrimary(VQCCollateString& other, int limit);
    virtual int ComparePrimaryWith(const char* text, int limit);

    const std::vector<std::uint8_t>& GetWork() const { return m_Work; }
    std::int32_t GetWorkSize() const { return m_WorkSize; }

protected:
    // Restarts the working copy from the caller's text.
    void ResetWork();
    void Fold(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs);
    void Lower();
    void Expand(std::uint8_t from, const char* twoLetters);
    void Remove(const char* bytes);
    // `pairs` holds (first, second) byte pairs: every first byte becomes the second.
    void Replace(const char* pairs);

    std::vector<std::uint8_t> m_Work;  // the working copy, without a terminator
    std::int32_t m_WorkSize = 0;       // room reserved for it
};

// German: two passes, the first without digits, spaces and punctuation, the second with the
// digits; equal weights with different bytes decide at once.
class VQCGermanCollateString : public VQCCollateString {
public:
    explicit VQCGermanCollateString(const char* text) : VQCCollateString(text) {}

    int CompareNormalised(const VQCCollateString& other, int limit) const override;
    int ComparePrimary(VQCCollateString& other, int limit) override;
    int ComparePrimaryWith(const char* text, int limit) override;

    // The German normalisation; `keepDigits` selects the second pass.
    void NormaliseGerman(bool keepDigits);
};

// Negative when a sorts before b, positive after, 0 alike; the magnitude is the 1-based
// position that decided. `limit` < 0: no limit.
int CollateCompare(const char* a, const char* b, int limit);
int VQTextCompare(const char* a, const char* b);
int VQTextCompareN(const char* a, const char* b, int limit);

// The weight table: 256 sort weights, 0 for a byte without weight.
std::uint8_t VQGetCharWeight(unsigned char ch);
void VQResetWeightTable();
// Changes the default table for a language (bytes in that language's code page).
void VQApplyLanguageWeights(std::uint16_t language);
