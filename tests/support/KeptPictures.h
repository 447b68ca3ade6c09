#pragma once

#include <QString>

// Where a test keeps a picture or a PDF it made, for a look by eye: a file `name` in a folder
// of the test process's own, removed when the process ends. When TARNVALE_TEST_PICTURES names
// a folder, the files land there instead and stay. Main thread only.
QString keepPath(const QString& name);
