/*
 * Sets up the drawing side of the targets: StartApplication points the XDG folders into WorkFolder
 * and makes an offscreen QApplication, SampleLayers copies the sample layers once, and
 * RenderProject draws a project at 160 by 120 into one picture path reused by every call.
 * StartApplication must run before RenderProject.
 */
#include "RenderSupport.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <filesystem>

#include "FuzzInput.h"
#include "project/RenderProject.h"

namespace korvalen::fuzz {

namespace {

void PrivateFolder(const char* name, const char* variable) {
    const QString path =
        QString::fromStdString(WorkFolder()) + QLatin1Char('/') + QString::fromLatin1(name);
    QDir().mkpath(path);
    // Owner-only permissions, as the XDG base directory rules require of the runtime folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}

}  // namespace

void StartApplication(int* argc, char*** argv) {
    PrivateFolder("config", "XDG_CONFIG_HOME");
    PrivateFolder("runtime", "XDG_RUNTIME_DIR");
    PrivateFolder("data", "XDG_DATA_HOME");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives as long as the process; the fuzzer ends it with exit().
    new QApplication(*argc, *argv);
}

const std::string& SampleLayers() {
    static const std::string folder = [] {
        const std::string copy = WorkFolder() + "/dades";
        // The static initialiser runs this once per process; targets may change the copy while the
        // sample layers themselves stay untouched.
        std::filesystem::copy(KORVALEN_SAMPLE_LAYERS, copy,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return copy;
    }();
    return folder;
}

bool RenderProject(const std::string& project) {
    static const QString picture = QString::fromStdString(WorkFolder() + "/map.png");
    RenderOptions options;
    options.size = QSize(160, 120);
    QString messages;
    return RenderProjectToFile(QString::fromStdString(project), picture, options, &messages);
}

}  // namespace korvalen::fuzz
