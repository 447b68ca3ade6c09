#pragma once

#include <QLabel>

// A label of a screen that shows a number from the tester. A text that fits is drawn as any
// label draws it; a wider one (a reply field such as "9e99" makes a number of a hundred digits)
// is drawn from the label's left edge and cut at its right end with an ellipsis, so that its
// sign and leading digits stay in view. text() keeps the whole text. Main thread only.
namespace look {

class ReadingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace look
