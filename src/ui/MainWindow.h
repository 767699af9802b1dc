#pragma once
// The program's window: the search bar, the results grid, the shop list with its check-all box
// behind a splitter, and the status bar. It hosts the search control and owns the shop plugins.

#include "core/SearchControl.h"
#include "core/StatusBarView.h"
#include "plugins/ShopRegistry.h"
#include "ui/QtDispatcher.h"
#include "ui/ResultsGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ortelan {

// The first panel of the status bar, as the status-line view writes it.
class TQtStatusBar : public IStatusBar {
public:
    explicit TQtStatusBar(QLabel* APanel) : FPanel(APanel) {}
    int PanelCount() const override { return FPanel.isNull() ? 0 : 1; }
    void SetPanelText(int AIndex, std::u16string_view AText) override;
    // Runs after each new text.
    std::function<void()> OnTextChanged;

private:
    QPointer<QLabel> FPanel;
};

// An edit with buttons inside its right end; hidden buttons take no room.
class TButtonEdit : public QLineEdit {
public:
    explicit TButtonEdit(QWidget* AParent = nullptr);
    // Returns the new button's index.
    int AddButton(const QString& ACaption, const QString& AHint, int AWidth);
    QToolButton* Button(int AIndex) const { return FButtons.at(static_cast<std::size_t>(AIndex)); }
    void SetButtonVisible(int AIndex, bool AVisible);

    // A click on a button, by its index.
    std::function<void(int AIndex)> OnButtonClick;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void PlaceButtons();
    std::vector<QToolButton*> FButtons;
};

// Checked, unchecked or grayed; a click on a grayed or unchecked box checks it.
class TCheckAllBox : public QCheckBox {
public:
    explicit TCheckAllBox(QWidget* AParent = nullptr);

protected:
    void nextCheckState() override;
};

class TMainWindow : public QMainWindow, public ISearchHost {
public:
    // APlugins in creation order; the shop list shows them by display name. ASettings carry
    // the page loader's settings, the environment it reads included.
    explicit TMainWindow(std::vector<TShopPlugin> APlugins, TSearchSettings ASettings = {},
                         QWidget* AParent = nullptr);
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // The screen less one eighth of its width and height, centred on it.
    static QRect InitialGeometry(const QRect& AScreen);
    static constexpr int MainPanelMinWidth = 580;
    static constexpr int MainPanelMinHeight = 320;

    // ISearchHost
    std::u16string SearchText() const override;
    int ShopRowCount() const override;
    TPlugin& ShopRowPlugin(int ARow) const override;
    std::vector<TComponent*> Components() const override;
    void EnterSearchMode() override;
    void LeaveSearchMode() override;
    void ShopFinished() override;

    // The find button and Enter in the search edit; ignored while a search runs.
    void buSearchClick();
    // A row's check mark as the user sets it.
    void SetRowChecked(int ARow, bool AChecked);
    bool RowChecked(int ARow) const;

    TSearchControl& SearchControl() const { return *FSearchControl; }
    TStatusBarView& StatusBarView() const { return *FStatusBarView; }
    TResultsGrid* Grid() const { return FGrid; }
    TButtonEdit* SearchEdit() const { return FedSearch; }
    QPushButton* SearchButton() const { return FbuSearch; }
    QTreeWidget* PluginList() const { return FtlPlugins; }
    QCheckBox* CheckAllBox() const { return FchPluginsCheckAll; }
    QSplitter* Splitter() const { return FSplitter; }
    QWidget* MainPanel() const { return FpaMain; }
    QWidget* RightPanel() const { return FpaRight; }
    QLabel* StatusPanel() const { return FStatusPanel; }
    QProgressBar* SearchProgress() const { return FProgress; }
    QAction* CancelAction() const { return FCancelAction; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateControls();
    QWidget* CreateMainPanel();
    QWidget* CreateSearchBar();
    QWidget* CreateRightPanel();
    void CreateStatusBar();
    void CreateShortcuts();
    void FillPluginList();
    void chPluginsCheckAllPropertiesChange();
    void clnPluginEnabledPropertiesChange(QTreeWidgetItem* AItem, int AColumn);
    void ReadPluginEnabledFlags();
    void edSearchPropertiesButtonClick(int AIndex);
    void PlaceCheckAllBox();
    void ShowSearchProgress();
    void ShowShopOutcomes();
    void ClearShopOutcome(QTreeWidgetItem& AItem) const;
    void SetRowLook(QTreeWidgetItem& AItem, const QString& AHint, const QColor& AColor) const;
    QTreeWidgetItem* Row(int ARow) const;

    // Destroyed in reverse: the search control first (it cancels and waits), then the views,
    // then the dispatcher (it runs what is still queued), the plugins last.
    std::vector<TShopPlugin> FPlugins;
    TQtDispatcher FDispatcher;
    std::unique_ptr<TQtStatusBar> FStatusBar;
    std::unique_ptr<TStatusBarView> FStatusBarView;
    std::unique_ptr<TSearchControl> FSearchControl;
    bool FCheckBoxesLocked = false;

    QSplitter* FSplitter = nullptr;
    QWidget* FpaMain = nullptr;
    QWidget* FpaRight = nullptr;
    TButtonEdit* FedSearch = nullptr;
    QPushButton* FbuSearch = nullptr;
    TResultsGrid* FGrid = nullptr;
    QTreeWidget* FtlPlugins = nullptr;
    TCheckAllBox* FchPluginsCheckAll = nullptr;
    QLabel* FStatusPanel = nullptr;
    QProgressBar* FProgress = nullptr;
    QAction* FCancelAction = nullptr; // Esc while a search runs
};

} // namespace ortelan
