// The base of the pages that show one track under the track header (description, options, area,
// data fields, profile). A page holds no track: it asks its flow for it each time
// ("QueryInterface(Tracks::ITrack_Ptr*)", and "QueryState(bool*)" for the new-track flag), keeps
// the header current from the track's update notices, and hands every button to the flow.
#pragma once

#include "HeaderItems.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"

#include <QPixmap>
#include <QString>

namespace TrackPages {

// Update bits of the track's notice that the pages follow.
inline constexpr uint kIconFlag = 0x1;
inline constexpr uint kVisibilityFlag = 0x2;
inline constexpr uint kNameFlag = 0x4;
inline constexpr uint kDescriptionFlag = 0x8;
inline constexpr uint kFavoriteFlag = 0x10;
inline constexpr uint kReversedFlag = 0x20;
inline constexpr uint kLengthFlag = 0x40;
inline constexpr uint kAreaFlag = 0x80;
inline constexpr uint kPerimeterFlag = 0x100;
inline constexpr uint kMediaFlag = 0x200;
// What a page passes to its own handler to refresh everything.
inline constexpr uint kAllFlags = 0xFFFF;

// The texts the pages invoke on their flow.
inline constexpr const char* kQueryTrack = "1QueryInterface(Tracks::ITrack_Ptr*)";
inline constexpr const char* kQueryStatistics = "1QueryInterface(Tracks::ITrackStatistics**)";
inline constexpr const char* kQueryState = "1QueryState(bool*)";

// Registers "Tracks::ITrack_Ptr *" and "Tracks::ITrackStatistics **" (idempotent).
void RegisterMetaTypes();

// The flow's track; empty when the flow does not answer.
Tracks::ITrack_Ptr QueryTrack(QObject* flow);
// The flow's new-track flag: true while it shows an unsaved copy of the active track; false
// when the flow does not answer.
bool QueryState(QObject* flow);
// The read side of the track (the same object); null for an empty pointer.
Tracks::ITrackInfo* InfoOf(const Tracks::ITrack_Ptr& track);
// The notices pass the read side as const; its getters are not const.
inline Tracks::ITrackInfo* Mutable(const Tracks::ITrackInfo* info) { return const_cast<Tracks::ITrackInfo*>(info); }

// Small getters over the out-parameter style of the track interfaces.
QString NameOf(Tracks::ITrackInfo* info);
QString SaveTimeOf(Tracks::ITrackInfo* info);
QString DescriptionOf(Tracks::ITrackInfo* info);
QString LengthOf(Tracks::ITrackInfo* info);
QString ElevationChangeOf(Tracks::ITrackInfo* info);
QString AreaOf(Tracks::ITrackInfo* info);
QString PerimeterOf(Tracks::ITrackInfo* info);
QPixmap IconOf(Tracks::ITrackInfo* info);

// Connects a named button's clicked() to the receiver's slot; false without the button or the
// slot (nothing is connected then).
bool ConnectButton(QWidget* page, const char* button, const QObject* receiver, const char* slot);

}  // namespace TrackPages

class CTrackPageBaseScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    CTrackPageBaseScreen(QObject* owner, QWidget* parent);
    ~CTrackPageBaseScreen() override;

    // The flow calls it each time it shows the page.
    virtual void Init(QObject* flow);
    virtual void ConnectNameClicked(QObject* receiver, const char* slot);
    virtual void ConnectIconClicked(QObject* receiver, const char* slot);
    virtual bool ConnectContextMenu(QObject* receiver, const char* slot);
    // Each page connects its own back buttons; none here.
    virtual bool ConnectBack(QObject* receiver, const char* slot);
    virtual bool ConnectMap(QObject* receiver, const char* slot);
    virtual bool ConnectGo(QObject* receiver, const char* slot);
    // The header follows the flags: icon, name, favourite and media marks (never the save time).
    virtual void OnUpdate(const Tracks::ITrackInfo* info, uint flags);
    // The header's name and icon, the context menu, map, back and go buttons to the flow's slots.
    virtual void ConnectAll(QObject* flow);
    virtual void SetTrackName(const QString& name);
    virtual void SetTrackDate(const QString& date);
    virtual void SetTrackIcon(const QPixmap& icon);
    virtual void SetTrackDescription(const QString& text);
    virtual void SetTrackFavorite(bool favorite);
    virtual void SetTrackHasMedia(bool hasMedia);
    virtual void EnableControls(const Tracks::ITrackInfo* info);
    // The header of the track's kind in place of "headerControl" (or of a header of the other kind).
    virtual void AttachHeader(const Tracks::ITrackInfo* info);

    Tracks::ITrack_Ptr QueryTrack(QObject* flow) const { return TrackPages::QueryTrack(flow); }
    bool QueryState(QObject* flow) const { return TrackPages::QueryState(flow); }
    void ConnectTrackUpdates(const Tracks::ITrack_Ptr& track);
    void DisconnectTrackUpdates(const Tracks::ITrack_Ptr& track);
    // Forgets the header (the layout deletes it) and drops every connection of its signals.
    void DetachHeader();
    // Focus forgotten, the header attached and filled, then EnableControls.
    void RefreshAll(const Tracks::ITrackInfo* info);

    TrackHeaderProvider* HeaderProvider() const { return m_header; }
    // The header now shown; null before the first attach or after a detach.
    TrackHeaderItemBase* Header() const { return m_header != nullptr ? m_header->Header() : nullptr; }

public slots:
    void SetNewTrackNameSlot(QString name);
    void SetTrackDateSlot(QString date);
    void SetTrackDescriptionSlot(QString text);
    void SetTrackFavoriteSlot(bool favorite);
    void EnableControlsSlot(const Tracks::ITrackInfo* info);
    void OnUpdateSlot(const Tracks::ITrackInfo* info, uint flags);

private:
    TrackHeaderProvider* m_header;
};
