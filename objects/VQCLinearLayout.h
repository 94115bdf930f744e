// The layout "Linear": one item after another, each covering the rows its source gives it.
#pragma once

#include <cstdint>

#include "objects/VQCListLayout.h"

class VQCBasicListBox;
class VQCListData;

class VQCLinearLayout : public VQCListLayout {
public:
    VQCLinearLayout();

    // Takes the collage's source and counts the rows once: the end row of the last item.
    std::int16_t Attach(VQCCollage* collage) override;

    VQCListData* GetDataSource() const { return m_Source; }

private:
    static std::int32_t NextItemOf(VQCListLayout* layout, std::int32_t item);
    static std::int32_t PrevItemOf(VQCListLayout* layout, std::int32_t item);
    static std::int32_t FirstRowOf(VQCListLayout* layout, std::int32_t item);
    static std::int32_t EndRowOf(VQCListLayout* layout, std::int32_t item);
    static std::int32_t FirstItemOf(VQCListLayout* layout, std::int32_t row);
    static std::int32_t LastItemBefore(VQCListLayout* layout, std::int32_t row);
    std::int32_t Count() const;
    std::int32_t SourceEndRow(std::int32_t item);

    VQCListData* m_Source = nullptr;
    VQCBasicListBox* m_Counted = nullptr;  // the source when it has a count
};

VQCListLayout* CreateLinearLayout();
// Keeps the "Linear" registrar in the program: the objects' registration calls it.
void VQLinkLinearLayout();
