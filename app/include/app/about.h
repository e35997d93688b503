#pragma once

#include "app/info_window.h"

class QMouseEvent;

namespace velmic {
class LinkLabel;
class UrlOpener;
}  // namespace velmic

// The About window: the program's name, version and maker, and a link to the
// home page. The link turns red when the mouse moves onto it and blue again
// only when the mouse moves over the window's own background, so moving from
// it onto another label, or out of the window, leaves it red.
class TFormAbout : public velmic::InfoWindow {
    Q_OBJECT
public:
    explicit TFormAbout(velmic::UrlOpener& opener, QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void Label1Click();
    void Label1MouseMove();

private:
    void FormMouseMove();

    velmic::UrlOpener& m_opener;
    velmic::LinkLabel* m_link;
};
