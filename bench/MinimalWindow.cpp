// The start-up floor: a toolkit window showing one label, with nothing of ours in it.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Pombrix"));
    label.setWindowTitle(QStringLiteral("Minimal"));
    label.show();
    return QApplication::exec();
}
