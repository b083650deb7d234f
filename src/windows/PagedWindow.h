#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace dm {

struct Deskmate;

// The frame of the settings and call registers windows: a tree of pages (tvwSetting) on the
// left, the chosen page's title (sspTitle) and frame on the right. A window adds its pages with
// the routine that shows each one; a node without a page groups others.
class PagedWindow : public QWidget {
    Q_OBJECT

  public:
    PagedWindow(Deskmate& ctx, const QString& name, QWidget* parent = nullptr);

    // A node that only groups pages; parentKey empty for the top level.
    QTreeWidgetItem* addGroup(const QString& key, const QString& text, const QString& parentKey = {});
    // A page: its node, its frame and the routine run each time it is chosen. Pages may share
    // a frame.
    void addPage(const QString& key, const QString& text, QWidget* frame, std::function<void()> show,
                 const QString& parentKey = {});
    // Chooses the page of the node as a click would.
    void selectPage(const QString& key);
    // Every frame hidden, the title set to the node's text, then the page's show routine.
    void tvwSetting_NodeClick(QTreeWidgetItem* node);
    QString currentKey() const { return m_current; }
    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }

    void setTitle(const QString& text);
    QString title() const;

    // A page's toolbar: one save button (KEY_SAVE) with its tool tip, running save.
    QToolBar* pageToolbar(const QString& name, const QString& tipKey, std::function<void()> save);

    QTreeWidget* tvwSetting = nullptr;
    QLabel* sspTitle = nullptr;

  protected:
    QString text(const char* key) const;

    Deskmate& m_ctx;

  private:
    struct Page {
        QWidget* frame = nullptr;
        std::function<void()> show;
    };
    QStackedWidget* m_stack = nullptr;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QHash<QString, Page> m_pages;
    QString m_current;
};

}  // namespace dm
