package com.vesk.android.plugin;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** Test double of the host's analytics class: records every report with its arguments. */
public final class GoogleAnalyticsHelper {
    public static final List<List<Object>> calls = Collections.synchronizedList(new ArrayList<>());

    private GoogleAnalyticsHelper() {}

    private static void record(Object... call) {
        calls.add(Arrays.asList(call));
    }

    public static void sSendScreenView(String screen) {
        record("sSendScreenView", screen);
        if ("throw".equals(screen)) {
            throw new IllegalStateException("the tracker failed");
        }
    }

    public static void sSendEvent(String category, String action, String label, long value) {
        record("sSendEvent", category, action, label, value);
    }

    public static void sStartSession(String text) {
        record("sStartSession", text);
    }

    public static void sSendUserTimings(long first, String second, long third, String fourth,
                                        String fifth) {
        record("sSendUserTimings", first, second, third, fourth, fifth);
    }

    public static void sSignInWithUser(String first, String second, String third, long fourth) {
        record("sSignInWithUser", first, second, third, fourth);
    }
}
