/*
 * Tests how a view tree registered under a name is built, how its parts are put into named
 * outlets, and when the objects are told they are awake. The fixture adds small builder functions
 * to a shared registry, and each load runs one of them. The view and controller classes list their
 * outlets in bindOutlets, where the names must match those the builders pass to connect.
 * Connections go either to an object inside the file or, when none is given, to the owner handed
 * in by the caller. The tests then check filled outlets, nested loading through an owner, and the
 * errors kept for bad names and types.
 */
#include "platform/ui/InterfaceFile.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// A view whose file is laid out with itself as the root and its outlets on itself.
class ConfirmView : public View, public OutletHost {
public:
    // The tag parameter marks construction by the loader. The first test reads fromFile to prove
    // that make in the builder chose this constructor.
    explicit ConfirmView(FromInterfaceFile) : fromFile(true) {}
    // Each string is the key a connection in the builder looks up, so renaming one here without
    // the other turns that connection into an error in the load result.
    void bindOutlets(OutletBinder& b) override {
        b.outlet("infoL", infoL);
        b.outlet("yesBtn", yesBtn);
        b.outlet("infoLLeading", infoLLeading);
        b.outletCollection("buttons", buttons);
    }
    // Takes a snapshot instead of asserting, because the outlets could also be filled later and a
    // check made after loading would not notice. The count of 2 stands for the yes and no buttons
    // of the builder.
    void awakeFromNib() override {
        ++awakened;
        outletsAtAwake = infoL.lock() && yesBtn.lock() && infoLLeading && buttons.size() == 2;
    }

    bool fromFile = false;
    // The label and buttons are held weakly since they are subviews, which the view tree keeps
    // alive. They have to be locked before use, and lock gives null for an outlet that was not
    // filled.
    std::weak_ptr<Label> infoL;
    std::weak_ptr<Button> yesBtn;
    layout::LayoutConstraint infoLLeading;
    std::vector<std::weak_ptr<Button>> buttons;
    int awakened = 0;
    bool outletsAtAwake = false;
    int yesTaps = 0;
};

// A view that fills itself from its own file on awake (nested loading).
class DividerView : public View, public OutletHost {
public:
    void bindOutlets(OutletBinder& b) override { b.outlet("line", line); }
    // Passes itself as the owner, so the file's connection named line lands in this object's own
    // outlet. The content is only held by the local result until addSubview puts it in the tree.
    void awakeFromNib() override {
        auto result = InterfaceFile::load("DividerContents", this);
        if (auto content = result.first<View>()) {
            // The content was made without a useful size, so it takes this view's bounds: for the
            // 375 by 2 divider of the controller's file, a 375 by 2 child.
            content->setFrame(bounds());
            addSubview(content);
        }
    }
    std::shared_ptr<View> line;
};

// A controller whose view comes from the file named after its class.
class FileScreen : public ViewController {
public:
    void bindOutlets(OutletBinder& b) override {
        // The base call has to stay: the builder connects an outlet called view, which this class
        // does not list itself, and the controller gets its view through it.
        ViewController::bindOutlets(b);
        b.outlet("titleLabel", titleLabel);
        b.outlet("divider", divider);
    }
    // Copies the text at the moment of loading, with a marker for a missing label, so the test can
    // tell an outlet filled too late from one filled in time.
    void viewDidLoad() override { titleAtLoad = titleLabel ? titleLabel->text() : "(none)"; }
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<DividerView> divider;
    std::string titleAtLoad;
};

class InterfaceFileTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The registry is shared beyond this fixture, which is why TearDown removes every name
        // added here.
        auto& registry = InterfaceFileRegistry::shared();
        registry.add("ConfirmView", [](InterfaceFileBuilder& file) {
            auto root = file.make<ConfirmView>();
            root->setFrame({0, 0, 300, 200});
            auto info = file.make<Label>();
            info->setText("Sure?");
            root->addSubview(info);
            auto yes = file.make<Button>();
            auto no = file.make<Button>();
            root->addSubview(yes);
            root->addSubview(no);
            // The order inside the block matters: leading is made first, so constraints.front()
            // further down is the leading constraint and not the top one.
            auto leading = info->makeConstraints([&](layout::ConstraintMaker& make) {
                make.leading().equalTo(*root).offset(16);
                make.top().equalTo(*root).offset(20);
            });
            // The root owns the button and the button owns its action. Capturing the root strongly
            // would close a cycle and keep every loaded tree alive.
            std::weak_ptr<ConfirmView> weakRoot = root;
            yes->addAction(
                [weakRoot](Control&) {
                    if (auto r = weakRoot.lock()) {
                        ++r->yesTaps;
                    }
                },
                ControlEvents::touchUpInside);
            // Outlets are passed as plain View pointers, so the match with the declared type is
            // made when the connection is bound, not by the compiler.
            file.connect(root, "infoL", std::shared_ptr<View>(info));
            file.connect(root, "yesBtn", std::shared_ptr<View>(yes));
            file.connect(root, "infoLLeading", leading.constraints.front());
            // The order of the vector is kept in the collection: the test expects buttons[0] to be
            // the same object as yesBtn.
            file.connect(root, "buttons", std::vector<std::shared_ptr<View>>{yes, no});
            file.addTopLevelObject(root);
        });
        registry.add("DividerContents", [](InterfaceFileBuilder& file) {
            auto content = file.make<View>();
            auto line = file.make<View>(gfx::Rect(0, 0, 10, 1));
            content->addSubview(line);
            // No target object is named, so the connection goes to the owner of the load, here the
            // DividerView that called load.
            file.connect("line", std::shared_ptr<View>(line));
            file.addTopLevelObject(content);
        });
        registry.add("FileScreen", [](InterfaceFileBuilder& file) {
            auto root = file.make<View>(gfx::Rect(0, 0, 375, 812));
            auto title = file.make<Label>();
            title->setText("From the file");
            root->addSubview(title);
            // Making this view leads to a second load from within the first, as its awakeFromNib
            // loads DividerContents.
            auto divider = file.make<DividerView>();
            divider->setFrame({0, 100, 375, 2});
            root->addSubview(divider);
            file.connect("view", std::shared_ptr<View>(root));
            file.connect("titleLabel", std::shared_ptr<View>(title));
            file.connect("divider", std::shared_ptr<View>(divider));
            file.addTopLevelObject(root);
        });
        registry.add("Broken", [](InterfaceFileBuilder& file) {
            auto root = file.make<ConfirmView>();
            // Two separate mistakes on purpose: a name that bindOutlets never lists, then a Label
            // for an outlet that wants a Button. Both must show up in one error text, so the first
            // must not end the binding.
            file.connect(root, "noSuchOutlet", std::shared_ptr<View>(file.make<View>()));
            file.connect(root, "yesBtn", std::shared_ptr<View>(file.make<Label>()));
            file.addTopLevelObject(root);
        });
    }
    void TearDown() override {
        for (const char* name : {"ConfirmView", "DividerContents", "FileScreen", "Broken"}) {
            InterfaceFileRegistry::shared().remove(name);
        }
    }
};

TEST_F(InterfaceFileTest, FillsTheOutletsOfTheViewItselfBeforeItAwakes) {
    auto view = InterfaceFile::loadFirst<ConfirmView>("ConfirmView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->fromFile);
    EXPECT_EQ(view->awakened, 1);
    EXPECT_TRUE(view->outletsAtAwake);
    EXPECT_EQ(view->infoL.lock()->text(), "Sure?");
    EXPECT_EQ(view->buttons[0].lock(), view->yesBtn.lock());
    // The constraint outlet is the live constraint: changing it moves the label.
    view->layoutIfNeeded();
    // The root starts at x 0, so the leading offset of 16 is the label's x. After the constant
    // becomes 40 the same sum gives 40.
    EXPECT_EQ(view->infoL.lock()->frame().x(), 16);
    (void)view->infoLLeading.setConstant(40);
    // A changed constant reaches the frame only with the next layout pass, so it is forced before
    // reading.
    view->layoutIfNeeded();
    EXPECT_EQ(view->infoL.lock()->frame().x(), 40);
    // Actions wired by the file work.
    view->yesBtn.lock()->sendActionsForControlEvents(ControlEvents::touchUpInside);
    EXPECT_EQ(view->yesTaps, 1);
    // Each load is a fresh tree.
    auto again = InterfaceFile::named("ConfirmView")->instantiate().first<ConfirmView>();
    // Compares pointers: instantiating the same name again has to run the builder again, not hand
    // out the earlier view.
    EXPECT_NE(again, view);
    EXPECT_TRUE(InterfaceFile::loadNamedAfterClass<ConfirmView>());
}

TEST_F(InterfaceFileTest, AControllerLoadsItsViewAndANestedFileFromItsFiles) {
    auto screen = make<FileScreen>();
    // The view is loaded on demand. The call to view() below is what triggers the file, the
    // outlets and viewDidLoad.
    EXPECT_FALSE(screen->isViewLoaded());
    const auto& view = screen->view();
    EXPECT_EQ(screen->titleAtLoad, "From the file");
    EXPECT_EQ(view->frame().size, (gfx::Size{375, 812}));
    EXPECT_EQ(view->owningResponder(), screen.get());
    ASSERT_TRUE(screen->divider);
    // The divider's own file filled it when it awoke, with the divider as the owner.
    ASSERT_TRUE(screen->divider->line);
    // The one subview is the content view. The line sits one level deeper, inside the content,
    // hence the check for a descendant and not for a direct child.
    EXPECT_EQ(screen->divider->subviews().size(), 1u);
    EXPECT_TRUE(screen->divider->line->isDescendantOfView(screen->divider.get()));
}

TEST_F(InterfaceFileTest, ReportsMissingFilesAndOutlets) {
    // An unknown name gives a result with an error and no objects, while named reports the same
    // case with an empty optional.
    auto missing = InterfaceFile::load("NoSuchFile");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.topLevelObjects.empty());
    EXPECT_FALSE(InterfaceFile::named("NoSuchFile").has_value());

    auto broken = InterfaceFile::load("Broken");
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.error.find("no outlet \"noSuchOutlet\""), std::string::npos) << broken.error;
    EXPECT_NE(broken.error.find("\"yesBtn\""), std::string::npos) << broken.error;
    // What could be made is still there.
    ASSERT_TRUE(broken.first<ConfirmView>());
    // The Label of the wrong type is refused and not stored, so the weak outlet stays empty
    // although the root itself was built.
    EXPECT_EQ(broken.first<ConfirmView>()->yesBtn.lock(), nullptr);
}

}  // namespace
}  // namespace ui
