#pragma once

#include <QMainWindow>

class CTonnelixView;

// The program's main window around the form view.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    CTonnelixView* Vue() const { return m_vue; }

    // The frame's bars and the splash; false when a bar cannot be made.
    bool OnCreate();

private:
    CTonnelixView* m_vue = nullptr;
};
