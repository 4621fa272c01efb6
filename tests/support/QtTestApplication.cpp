// One QApplication for a whole test program, so widget and painter tests can
// run. Linked as an object library: the registration below runs at start-up.
//
// A test program never touches the user's settings or runtime folder, however
// it is started: before the application object exists, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and XDG_DATA_HOME (the desktop's list of recently used
// documents) are pointed at fresh private folders of this process (mode
// 0700, which Qt requires of a runtime folder), and Qt draws offscreen unless
// another platform was asked for. Child processes inherit the same folders.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid()) << home_->errorString().toStdString();
        ASSERT_TRUE(PrivateFolder("config", "XDG_CONFIG_HOME"));
        ASSERT_TRUE(PrivateFolder("runtime", "XDG_RUNTIME_DIR"));
        ASSERT_TRUE(PrivateFolder("data", "XDG_DATA_HOME"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "korvalen_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        app_.reset();
        home_.reset();
    }

private:
    bool PrivateFolder(const char* name, const char* variable) {
        const QString path = home_->filePath(QString::fromLatin1(name));
        if (!QDir().mkpath(path) ||
            !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            return false;
        }
        return qputenv(variable, QFile::encodeName(path));
    }

    // Made in SetUp, so listing the tests creates no folder.
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace
