#pragma once
// The error record of a failed download or unzip: an HDownloadState value
// and the file, reason and expected and actual values behind it.
// Header-only so that every layer can build and read one.
#include "events/ErrorDetail.h"

#include <string>

class DownloadErrorInfo {
public:
    explicit DownloadErrorInfo(int state = 0) : mState(state) {}

    DownloadErrorInfo& setState(int state)
    {
        mState = state;
        return *this;
    }
    DownloadErrorInfo& setFileName(const std::string& fileName)
    {
        mFileName = fileName;
        return *this;
    }
    DownloadErrorInfo& setDetail(ErrorDetail detail)
    {
        mDetail = errorDetailText(detail);
        return *this;
    }
    DownloadErrorInfo& setDetail(const std::string& detail)
    {
        mDetail = detail;
        return *this;
    }
    DownloadErrorInfo& setInfInformation(const std::string& text)
    {
        mInfInformation = text;
        return *this;
    }
    DownloadErrorInfo& setLocalFileInformation(const std::string& text)
    {
        mLocalFileInformation = text;
        return *this;
    }

    int getState() const { return mState; }
    const std::string& getFileName() const { return mFileName; }
    const std::string& getDetail() const { return mDetail; }
    bool hasDetail(ErrorDetail detail) const { return mDetail == errorDetailText(detail); }
    const std::string& getInfInformation() const { return mInfInformation; }
    const std::string& getLocalFileInformation() const { return mLocalFileInformation; }

private:
    int mState = 0;                    // HDownloadState value
    std::string mFileName;             // file concerned, may be empty
    std::string mDetail;               // short reason, the text of an ErrorDetail
    std::string mInfInformation;       // the value the INF expects
    std::string mLocalFileInformation; // the value found
};
