package com.vesk.android.plugin;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the host's analytics class: writes down every report, one line each. */
public final class GoogleAnalyticsHelper {
    private static final List<String> reports = new ArrayList<>();

    private GoogleAnalyticsHelper() {}

    public static synchronized void sSendScreenView(String screen) {
        reports.add("screen " + screen);
    }

    public static synchronized void sSendEvent(String category, String action, String label,
                                               long value) {
        reports.add("event " + category + "|" + action + "|" + label + "|" + value);
    }

    /** Every report since the last call, one a line, and forgets them. */
    public static synchronized String takeReports() {
        String all = String.join("\n", reports);
        reports.clear();
        return all;
    }
}
