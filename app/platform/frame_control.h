// A frame (group box) whose caption may hold line breaks: the caption's
// first line sits on the top border, each further line one line lower,
// inside the frame, as a caption that begins with a line break is meant.
#pragma once

#include <QGroupBox>

class Frame : public QGroupBox {
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    Frame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
