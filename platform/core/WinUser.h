// The window layer in one include: messages, windows, the queue, menus, the clock and metrics.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Menu.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
