// The base of objects that link to a group collage as the A-Z bar does: they pick a row for
// the list to show and follow its top row.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"

class VQCGroupCollage;

class VQCCollageLink : public VQCDisplayObject {
public:
    // Tells the group (13) that the link is going.
    ~VQCCollageLink() override;

    // The row the link wants the list to show.
    virtual std::int32_t GetLinkedRow() = 0;
    // The list's top row changed.
    virtual void ShowTopRow(std::int32_t row) = 0;
    // Answers the previous group.
    virtual VQCGroupCollage* SetGroup(VQCGroupCollage* group);

    VQCGroupCollage* GetGroup() const { return m_Group; }

private:
    VQCGroupCollage* m_Group = nullptr;
};
