// One-shot timers of the event loop (see event_timer.h).
#include "base/event_timer.h"

int (*Event_timer_service)(int ms, void (*fire)()) = nullptr;

int event_timer(int ms, void (*fire)()) {
  return Event_timer_service && fire && Event_timer_service(ms, fire) == 1 ? 1 : -1;
}
