#include "objects/VQCAnimHotspot.h"

#include <new>

#include "engine/VQCActionQueue.h"
#include "engine/VQCBasePage.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCResource.h"
#include "foundation/VQCInStream.h"

VQCAnimHotspot::VQCAnimHotspot() { SetCursorName(g_HandCursorName.GetText()); }

VQCAnimHotspot::~VQCAnimHotspot() {
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) {
        engine->ClearWaveDoneTarget(this);
        if (m_Host) {
            engine->RemoveHostedObject(m_Host.get());
            // The parent page may have gone first, with its panel.
            if (engine->IsPanelOpen(m_Host->GetOwnerPanel()) == 0) m_Host->ForgetOwner();
        }
    } else if (m_Host) {
        // Without an engine there is no way to ask whether the panel is still open, so the owner
        // is dropped in any case.
        m_Host->ForgetOwner();
    }
    EndPlayBusy();
    // The play action was set up with the host as its display object, so the actions go before the
    // host.
    m_Stop.reset();
    m_Play.reset();
    m_Host.reset();
}

VQCResource* VQCAnimHotspot::Resource() const { return m_Play ? m_Play->GetResource() : nullptr; }

std::int16_t VQCAnimHotspot::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    VQReadStringRef(stream, m_Name);
    stream >> m_ParentPanelId >> m_Position >> m_PlayMode >> m_Transparent >> m_BusyFlag >> m_MessageValue;
    if (stream.fail()) return 0;
    // Kept unchanged as the starting point for MoveBy.
    m_LoadedPosition = m_Position;
    // Nothing is built yet: OnClick, or OnOpen with automatic play, calls Prepare when the
    // animation is wanted.
    if (TestFlags(kObjLoadOnDemand) != 0) return 1;
    // A child page's panel knows its page only once the page is built: the stage on the parent
    // page is made when the panel opens.
    if (PlaysOnParent() && owner != nullptr && owner->GetPage() == nullptr) return 1;
    return Prepare();
}

// True also implies that the owner panel exists, which Prepare relies on when it uses the panel
// without a test.
bool VQCAnimHotspot::PlaysOnParent() {
    VQCGraphic* panel = GetOwnerPanel();
    VQCPageDefinition* definition = panel != nullptr ? panel->GetPageDefinition() : nullptr;
    return definition != nullptr && definition->GetPageType() == VQPg::CHILD_PAGE && TestFlags(kObjPlayInChild) == 0;
}

std::int16_t VQCAnimHotspot::ResetFlags() {
    VQCDisplayObject::ResetFlags();
    // With this flag set, a click stops other media first.
    SetFlags(kObjResetResources);
    return 1;
}

// The first successful call builds the actions and sets m_Preparing to 0. Later calls keep them,
// hand over the current position, which MoveBy may have changed, and load the resource again if it
// is no longer loaded.
std::int16_t VQCAnimHotspot::Prepare() {
    if (m_Preparing == 0) {
        if (m_Play) {
            m_Play->SetPosition(m_Position);
            if (VQCResource* resource = Resource()) {
                resource->SelectUser(m_Play.get());
                if (resource->IsLoaded() == 0) resource->Load(m_Play.get());
            }
        }
        return 1;
    }
    VQCDisplayObject* host = this;
    if (PlaysOnParent()) {
        auto* child = dynamic_cast<VQCChildPage*>(GetOwnerPanel()->GetPage());
        VQCPage* parent = child != nullptr ? child->GetOwnerPage() : nullptr;
        VQCPanel* parentPanel = parent != nullptr ? parent->FindPanel(m_ParentPanelId) : nullptr;
        if (parentPanel == nullptr) return 0;
        // A plain display object on the parent's panel stands in for the hotspot, since the
        // hotspot itself belongs to the child page. The engine is told of it, and the destructor
        // takes it back.
        std::unique_ptr<VQCDisplayObject> stand(new (std::nothrow) VQCDisplayObject);
        if (!stand || stand->Init(parentPanel, VQObj::NULL_OBJ) == 0) return 0;
        m_Host = std::move(stand);
        host = m_Host.get();
        if (VQCEngine* engine = VQGetEngine()) engine->AddHostedObject(host);
    }
    std::unique_ptr<VQCPicsAction> play(new (std::nothrow) VQCPicsAction);
    if (!play) return 0;
    if (m_Transparent != 0) play->SetTransparent(1);
    if (play->SetAndAcquire(m_Name, -1, -1, 0, 1, 0, host, static_cast<std::int16_t>(m_Position.x),
                            static_cast<std::int16_t>(m_Position.y)) == 0)
        return 0;
    m_Length = play->GetLength();
    std::unique_ptr<VQCStopPicsAction> stop(new (std::nothrow) VQCStopPicsAction);
    // A play action without a resource is accepted and needs no stop action set up; OnClick then
    // finds no resource and starts nothing.
    if (!stop || (play->GetResource() != nullptr && stop->SetAndAcquire(m_Name, this) == 0)) return 0;
    m_Play = std::move(play);
    m_Stop = std::move(stop);
    m_Preparing = 0;
    return 1;
}

// Succeeds only if the resource is really playing after Execute. Wave-done notices and the busy
// state are taken up after that test, so a failed start leaves neither to undo.
bool VQCAnimHotspot::StartPlaying() {
    VQCResource* resource = Resource();
    VQCEngine* engine = VQGetEngine();
    if (resource == nullptr || engine == nullptr) return false;
    if (m_Play->Execute() == 0 || resource->IsPlaying() == 0) return false;
    engine->SetWaveDoneTarget(this);
    if (m_BusyFlag != 0 && !m_Busy) {
        engine->BeginBusy();
        m_Busy = true;
    }
    return true;
}

void VQCAnimHotspot::EndPlayBusy() {
    if (!m_Busy) return;
    m_Busy = false;
    if (VQCEngine* engine = VQGetEngine()) engine->EndBusy();
}

// Stops the resource but keeps the actions, so that the next Prepare can reuse them.
void VQCAnimHotspot::Unload() {
    if (VQCResource* resource = Resource()) resource->Stop();
}

std::int16_t VQCAnimHotspot::OnMediaReset() {
    // A reset that arrives during the object's own rewind is ignored, or an on-demand animation
    // would be stopped in the middle of it.
    if (TestFlags(kObjLoadOnDemand) != 0 && m_Play && !m_Rewinding) Unload();
    return 1;
}

std::int16_t VQCAnimHotspot::OnMouseDown(const VQCPoint&) { return 1; }

std::int16_t VQCAnimHotspot::OnMessage(std::int32_t* value) {
    // Acts as a click on the object's own corner, which lies inside its rectangle as OnClick
    // demands.
    if (value != nullptr && *value == m_MessageValue) OnClick(GetObjectRect().GetTopLeft(), 0);
    return 1;
}

// Starts the animation from its first frame, unless the click is used up by stopping other media.
// In loop mode it starts nothing and just reports the click.
std::int16_t VQCAnimHotspot::OnClick(const VQCPoint& point, std::int16_t flag) {
    const std::int16_t reset = TestFlags(kObjResetResources);
    if (m_PlayMode == kLoopMode) {
        if (reset != 0) StopMedia(0, VQRes::ALL);
        FireEvent(VQEvt::on_click, GetTypeId().GetValue());
        return 1;
    }
    const std::int16_t stopped = reset != 0 ? StopMedia(0, VQRes::ALL) : 0;
    // A stop may have ended the animation of this very object.
    if (VQCResource* resource = Resource(); resource == nullptr || resource->IsPlaying() == 0) EndPlayBusy();
    const std::int16_t onDemand = TestFlags(kObjLoadOnDemand);
    // A click that stopped something, or came with a flag, ends here; an always-active object goes
    // on and plays as well.
    if (flag != 0 || stopped != 0) {
        if (onDemand != 0 && m_Play) Unload();
        if (TestFlags(kObjAlwaysActive) == 0) return 1;
    }
    if (onDemand != 0 && Prepare() == 0) return 0;
    VQCResource* resource = Resource();
    if (resource == nullptr) return 1;
    resource->SelectUser(m_Play.get());
    if (resource->IsPlaying() != 0 || GetObjectRect().Contains(point) == 0) return 1;
    if (resource->IsAtStart() == 0) {
        m_Rewinding = true;
        resource->Rewind(0);
        m_Rewinding = false;
    }
    if (StartPlaying()) return 1;
    // The play did not start, so the resource is put back as it would be after a finished play.
    if (TestFlags(kObjAutoRewind) != 0) {
        m_Rewinding = true;
        resource->Rewind(0);
        m_Rewinding = false;
    }
    if (onDemand != 0) Unload();
    return 1;
}

void VQCAnimHotspot::OnTimer(const VQCMessageRecord& record) {
    VQCResource* resource = Resource();
    VQCEngine* engine = VQGetEngine();
    if (resource == nullptr || engine == nullptr) return;
    resource->SelectUser(m_Play.get());
    // The panel ends the busy state after the click that started the play: it is taken up
    // again while the animation steps.
    if (m_BusyFlag != 0 && resource->IsPlaying() != 0) {
        engine->BeginBusy();
        m_Busy = true;
    }
    m_Play->Step(record);
    // Until the end is reached there is nothing more to do; the next notice brings the next step.
    if (resource->IsAtEnd() == 0) return;
    if (m_PlayMode == kLoopMode) {
        m_Rewinding = true;
        resource->Rewind(0);
        m_Rewinding = false;
        // A loop that restarts skips the finish event; one that cannot restart goes on to the
        // normal ending below.
        if (StartPlaying()) return;
    } else {
        engine->ClearWaveDoneTarget(this);
    }
    if (TestFlags(kObjAutoRewind) != 0) {
        m_Rewinding = true;
        resource->Rewind(0);
        m_Rewinding = false;
    }
    if (TestFlags(kObjLoadOnDemand) != 0) Unload();
    EndPlayBusy();
    // Fired last, after the rewind, the stop and the end of the busy state, so a handler finds the
    // play over.
    FireEvent(VQEvt::on_finish, GetTypeId().GetValue());
}

// Does the preparation that Load put off for a parent page. Failing to prepare fails the opening,
// but failing to start the automatic play does not.
std::int16_t VQCAnimHotspot::OnOpen() {
    const std::int16_t onDemand = TestFlags(kObjLoadOnDemand);
    if (onDemand == 0 && m_Preparing != 0 && Prepare() == 0) return 0;
    if (TestFlags(kObjAutoPlay) == 0) return 1;
    if (onDemand != 0 && Prepare() == 0) return 0;
    StartPlaying();
    return 1;
}

void VQCAnimHotspot::MoveBy(const VQCPoint& offset) {
    if (TestFlags(kObjFixedPosition) == 0) return;
    VQCDisplayObject::MoveBy(offset);
    // Counts from the loaded position, so calls do not add up: from (10, 20), offsets of (5, 0)
    // and then (8, 0) give (18, 20). Prepare passes the result to the play action.
    m_Position = VQCPoint(m_LoadedPosition.x + offset.x, m_LoadedPosition.y + offset.y);
}
