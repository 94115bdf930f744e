// The display object of the keyword "EditBox": one line of text typed over a picture, in one
// of the title's character styles, with the system caret and a selection made by the mouse or
// by Shift and the arrow keys. The keyboard focus is its page's focus object. A box that
// belongs to a group offers the group every key first and tells it when its text changed.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCEditText.h"

class VQCCharStyle;
class VQCKeyMessage;

// The "Text" property; its name is string 1332.
constexpr std::int32_t kPropText = 31;
constexpr std::int32_t kPropTextNameId = 1332;

// What a box tells its group through the group's Notify (code, 0, 0, interim flag): its text
// changed after a key (the group reads the text from the box), and the box is going.
constexpr std::int32_t kEditBoxTextTyped = 1;
constexpr std::int32_t kEditBoxGone = 2;

class VQCEditBox : public VQCDisplayObject {
public:
    static const VQCConstString s_CursorName;  // "IBeam"

    VQCEditBox();
    ~VQCEditBox() override;

    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    // Loads the pictures with their fallbacks and takes the character style; 0 when a picture
    // cannot be loaded or the style is missing (message 1068).
    std::int16_t Realize() override;
    // The base block, the three picture names and the character style id.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnOpen() override;
    // Only the page's focus object takes keys.
    std::int16_t OnKey(VQCKeyMessage& key) override;
    // Makes the box its page's focus object; the previous focus object.
    VQCDisplayObject* GainFocus() override;
    VQCDisplayObject* LoseFocus() override;
    // Replaces the text: the caret goes to its end, or to its start when the text is wider
    // than the box. The replace's answer.
    std::int16_t SetText(const VQCStringBase& text, std::int16_t redraw) override;
    // A view of the box's text, valid until the text changes.
    const VQCStringBase* GetText() override;

    // The next Draw measures again.
    virtual void ResetMeasure();
    // Line height and text rectangle from the character style; without a style the line is 0
    // high and no text is drawn.
    virtual void MeasureText();
    // The edit a key makes; 0 when nothing was to be done (the key is consumed all the same).
    virtual std::int16_t HandleKey(VQCKeyMessage& key);
    // The caret went to another box.
    virtual void OnCaretLost();

    // With the caret flag, the caret step of SetText (without its redraw), then the redraw.
    std::int16_t SetTextAndCaret(const VQCStringBase& text, std::int16_t redraw, std::int16_t caretFlag);
    // -1 leaves the caret or the anchor as it is. Whether something changed (1 while disabled).
    std::int16_t SetSelection(std::int32_t caret, std::int32_t anchor, std::int16_t redraw);
    void GetSelection(std::int32_t* caret, std::int32_t* anchor) const;
    void PlaceCaret();
    // Whether the text is wider than the text rectangle; sets the text's limit flag to that.
    std::int16_t UpdateOverflow();
    // Whether the text with `c` added would be wider than the box.
    std::int16_t WouldOverflow(char c);
    void Disable(std::int16_t redraw);
    void Enable(std::int16_t redraw);
    // The group collage the box belongs to (null for none); the previous one.
    VQCDisplayObject* SetGroup(VQCDisplayObject* group);
    // The caret move of a key-down: 3 to 6 for Left, Right, Home and End, Ctrl making Left and
    // Right Home and End, Shift adding 4 (the moves that extend the selection); 0 otherwise.
    std::int32_t CaretCommandForKey(const VQCKeyMessage& key) const;

    // Whether the box is its page's focus object.
    bool HasFocus();
    std::int32_t GetLineHeight() const { return m_LineHeight; }
    const VQCRect& GetTextRect() const { return m_TextRect; }
    VQCCharStyle* GetCharStyle() const { return m_CharStyle; }
    std::int32_t GetCharStyleId() const { return m_CharStyleId; }
    const VQCEditText& GetEditText() const { return m_Text; }
    const VQCDib& GetFocusedPicture() const { return m_Focused; }
    const VQCDib& GetNormalPicture() const { return m_Normal; }
    const VQCDib& GetDisabledPicture() const { return m_Disabled; }
    std::int16_t GetDragFlag() const { return m_Drag; }
    VQCDisplayObject* GetGroup() const { return m_Group; }

    // -1 while the box does not hold the caret.
    std::int32_t m_CaretHolder = -1;

protected:
    // Measures when the line height is not known yet.
    void EnsureMeasured();
    // The text's left edge in panel coordinates plus the text rectangle's left.
    std::int32_t TextLeft();
    // Draws the text from the text rectangle's top, starting at `x` (panel coordinates), in
    // normal colours except lo to hi.
    void DrawText(VQCPort& surface, std::int32_t x, std::int32_t lo, std::int32_t hi);
    // Draws `picture` (when there is one) opaque at the object's rectangle; 1 without one.
    std::int16_t DrawPicture(VQCPort& surface, const VQCDib& picture);
    // Width of the first n characters in the character style (n = -1: all of them).
    std::int32_t WidthOf(std::int32_t n);

private:
    // The number of characters left of a point, the caret's place for a click there.
    std::int32_t CharAt(const VQCPoint& point);
    // Creates the caret for the box at its place, when it can be made.
    void MakeCaret();
    // Invalidates the box's rectangle in its page window and updates the window at once.
    void Refresh();
    // Deletes each picture once, also where two slots share one.
    void FreePictures();
    std::int16_t InsertCharacter(const VQCKeyMessage& key, char c);

    std::int32_t m_LineHeight = -1;
    VQCRect m_TextRect;
    VQCCharStyle* m_CharStyle = nullptr;
    VQCEditText m_Text;
    VQCDib m_Focused;
    VQCDib m_Normal;
    VQCDib m_Disabled;
    VQCStringBase m_FocusedName;
    VQCStringBase m_NormalName;
    VQCStringBase m_DisabledName;
    std::int16_t m_Drag = 0;
    std::int32_t m_CharStyleId = 0;
    VQCDisplayObject* m_Group = nullptr;
    VQCStringBase m_TextView;
};

// What the caret calls on the box that had it before another one took it.
void VQEditBoxCaretLost(VQCDisplayObject* owner);
