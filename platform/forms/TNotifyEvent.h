#pragma once

#include <functional>

class TObject;

// An event that only tells its handler who sent it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
