#pragma once

#include <QLabel>

// A label holding a picture that shows when it has the keyboard focus, as the panes do; a plain
// label takes the focus without a sign of it.
class PictureBox : public QLabel
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
