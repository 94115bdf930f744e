// The page shown in the main window itself (BASE_PAGE), and the child page placed inside the
// window of the page that was active when it opened (CHILD_PAGE).
#pragma once

#include "engine/VQCPage.h"

class VQCBasePage : public VQCPage {
public:
    ~VQCBasePage() override;

    std::int16_t CreateWindow() override;
    void GetInitialRect(const VQCSize& pageSize, VQCRect& out) override;
    std::int16_t Init(VQCPageDefinition* definition) override;
    std::int16_t Refresh() override;
    std::int16_t Open() override;
};

class VQCChildPage : public VQCPage {
public:
    ~VQCChildPage() override;

    std::int16_t CreateWindow() override;
    void GetInitialRect(const VQCSize& pageSize, VQCRect& out) override;
    std::int16_t Init(VQCPageDefinition* definition) override;
    std::int16_t Refresh() override;
    std::int16_t Open() override;
    std::int16_t CanActivate() override { return 0; }

    VQCPage* GetOwnerPage() const { return m_OwnerPage; }

private:
    VQCPage* m_OwnerPage = nullptr;
};
