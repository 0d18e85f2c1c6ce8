/*
 * Carries object notifications over to the window thread as small tasks that hold an id.
 * OnObjectNotification filters them and picks the message, Post queues a task stamped with the
 * current generation, and the task calls Apply only if that stamp still holds. The object pointer
 * is used during the notification alone, so the object may be gone by the time the task runs.
 */
#include "qvcore/frame/displayupdates.h"

#include "common/log.h"
#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

DisplayUpdates::DisplayUpdates(gsl::not_null<IQVContext*> context,
                               gsl::not_null<INotifier*> notifier,
                               gsl::not_null<IWindowDispatcher*> dispatcher)
    : context_(context), dispatcher_(dispatcher) {
  // Subscribed in the body, when the members are all built, because a notification may come as
  // soon as the connection exists.
  connection_ = notifier->Subscribe([this](ActionType action, const IPersistable* object) {
    OnObjectNotification(action, object);
  });
}

// connection_ is declared last and so destroyed first: the subscription ends before the flag and
// the counter its handler uses.
DisplayUpdates::~DisplayUpdates() = default;

void DisplayUpdates::OnObjectNotification(ActionType action, const IPersistable* object) {
  // Suppression counts at the time of the notification. Updates queued earlier still run unless
  // DropQueued is called.
  if (suppressed_ || !object || object->GetId() == kNoObjectId) return;
  DisplayMessage message{};
  switch (action) {
    case ActionType::Added:
      message = DisplayMessage::Add;
      break;
    case ActionType::Deleted:
      message = DisplayMessage::Remove;
      break;
    case ActionType::Changed:
      message = DisplayMessage::Refresh;
      break;
    case ActionType::Selected:
    case ActionType::SelectionReplaced:
    case ActionType::Deselected:
    case ActionType::SelectionCleared:
      // The selection shows through its own notifications.
      QV_LOG_DEBUG("unknown actiontype {}", static_cast<int>(action));
      return;
    default:
      QV_LOG_ERROR("unknown actiontype {}", static_cast<int>(action));
      return;
  }
  // Tracks, staves and the song announce their changes too; the page shows none of them.
  if (!dynamic_cast<const MusicObjectImpl*>(object)) {
    QV_LOG_DEBUG("unable to cast MusicObjectImpl");
    return;
  }
  if (message == DisplayMessage::Refresh) {
    QV_LOG_DEBUG("sending object id {} to be refreshed", object->GetId());
  }
  Post(message, object->GetId());
}

void DisplayUpdates::Post(DisplayMessage message, ObjectId id) {
  CountWork(Work::DisplayUpdatesPosted);
  IQVContext* context = context_;
  // The task shares ownership of the counter and does not capture this, so it can outlive this
  // object. One posted at generation 3 does nothing once DropQueued has made it 4.
  dispatcher_->Post([context, message, id, generation = generation_, posted = generation_->load()] {
    if (generation->load() == posted) Apply(*context, message, id);
  });
}

void DisplayUpdates::Apply(IQVContext& context, DisplayMessage message, ObjectId id) {
  // An edit of many objects leaves as many of these queued before the loop's own turns: a
  // termination signal is served between two of them, the song whole.
  TerminationCheckpoint::Pass();
  QV_LOG_DEBUG("id {}", id);
  IDisplayList& list = context.GetDisplayList();
  switch (message) {
    case DisplayMessage::Refresh:
      list.RefreshObject(id);
      break;
    case DisplayMessage::Remove:
      list.ClearObjectFromDisplay(id);
      break;
    case DisplayMessage::Add:
      list.AddObjectToDisplay(id);
      break;
  }
}

}  // namespace qv
