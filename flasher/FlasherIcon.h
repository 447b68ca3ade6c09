#pragma once

#include <QIcon>

namespace korlune {

// The flasher's own icon: one picture drawn at 96, 72, 64, 48, 32, 24 and 16 pixels square.
class FlasherIcon {
public:
    static QIcon icon();
};

} // namespace korlune
