// The memory screen's folder sizes: a scan of a folder tree through the host layer's search,
// with a running total reported while it runs and a switch that stops it from any thread,
// and the text form of a size.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CvnTextBox;

class FolderSizeScanner {
public:
    using ProgressCallback = std::function<void(uint64_t totalBytes)>;

    // Created on first use, kept until exit.
    static FolderSizeScanner& Instance();

    // Scans may run from Allow until Cancel; Cancel stops a running scan at its next entry.
    // Both may be called from any thread.
    static void Allow();
    static void Cancel();
    static bool Allowed();

    void SetProgressCallback(ProgressCallback callback);
    // The bytes of the files below the folder (its sub-folders too when recursive). Symbolic
    // links are neither counted nor followed, so a link loop cannot trap the scan; trees deeper
    // than 64 folders are left out below that depth. The
    // progress callback gets the running total after each sub-folder and the final total.
    // Without Allow, or after Cancel, it returns what it had summed (0 before any entry).
    // One scan at a time: the running total is shared by the whole scan.
    uint64_t ScanFolderSize(const QString& folder, bool recursive);

private:
    FolderSizeScanner();
    uint64_t Scan(const QString& folder, bool recursive, int depth);

    ProgressCallback m_progress;
    uint64_t m_total = 0;
};

// Scans the folder recursively, writing the running total's size text into the box while it
// runs (the box is current until the next such scan; a box deleted meanwhile is skipped).
uint64_t ScanFolderSizeInto(const QString& folder, CvnTextBox* box);

// "0.50MB" below 1024 MiB (0 bytes: "0.00MB"), "2.00GB" from 1024 MiB on.
QString FormatSize(uint64_t bytes);
