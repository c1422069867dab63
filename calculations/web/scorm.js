// The page inside a course's learning platform (Moodle, Canvas, Blackboard...), which runs it as
// a SCORM 1.2 package: the platform hands its run-time API to the page's frame or window, and
// records who has opened which case, how far they came and whether they saw the last answer.
// Elsewhere (a file, a course site) there is no such API, and the page does nothing here at all.
//
// What the platform keeps for a student:
// - cmi.suspend_data: the case, as {"exercise":"slimming","case":48213}, with "ended":true once
//   end was pressed;
// - cmi.core.lesson_location: the step reached, as the last step button pressed ("hideanswer3"),
//   empty before the first;
// - cmi.core.lesson_status: incomplete from the opening, completed once the last answer was seen
//   (never back again, not even for a new case);
// - cmi.core.score.raw, .min and .max: once a completed case has a score to give.
'use strict';

// SCORM 1.2 keeps at most this much of cmi.suspend_data.
const suspendDataLimit = 4096;

// The platform's API, which it puts on a window above the page's (the frames it is shown in)
// or on the window that opened it. A window of another origin throws at every look.
const findPlatformApi = () => {
    const lookUpFrom = (start) => {
        let frame = start;
        // Platforms nest a page a few frames deep; a chain longer than this is no platform's.
        for (let depth = 0; frame && depth < 16; depth++) {
            try {
                if (frame.API && typeof frame.API.LMSInitialize === 'function')
                    return frame.API;
            } catch {
                // Another origin's window: its own parent may still be the platform.
            }
            let parent = null;
            try {
                parent = frame.parent;
            } catch {
                return null;
            }
            if (!parent || parent === frame)
                return null;
            frame = parent;
        }
        return null;
    };
    const above = lookUpFrom(window);
    if (above)
        return above;
    try {
        return window.opener ? lookUpFrom(window.opener) : null;
    } catch {
        return null;
    }
};

// SCORM 1.2's CMITimespan, HHHH:MM:SS.SS.
const cmiTimespan = (milliseconds) => {
    const hundredths = Math.min(Math.round(milliseconds / 10), 9999 * 360000 + 359999);
    const two = (n) => `${n}`.padStart(2, '0');
    const hours = Math.floor(hundredths / 360000);
    const minutes = Math.floor(hundredths / 6000) % 60;
    const seconds = Math.floor(hundredths / 100) % 60;
    return `${`${hours}`.padStart(4, '0')}:${two(minutes)}:${two(seconds)}.${two(hundredths % 100)}`;
};

// The sitting of one student in one platform, begun as the page opens: null where there is no
// platform, or where it will not begin one (a second opening in a window that has finished).
//
// saved(largestCaseNumber): the case kept from an earlier sitting, as {caseNumber, presses}, the
// presses to take again to come back to the step reached; null for none (or none of this
// exercise's).
// keep({caseNumber, presses, stepCount, score}): after the opening and each press, what the
// student has reached; score, where there is one, as {raw, min, max}.
const openSitting = (exercise) => {
    const api = findPlatformApi();
    if (!api || `${api.LMSInitialize('')}` !== 'true')
        return null;
    const opened = performance.now();
    // Some platforms answer null for a value they do not hold.
    const get = (element) => `${api.LMSGetValue(element) ?? ''}`;
    // A sitting the platform opens for review only is shown, and nothing is recorded.
    const recording = get('cmi.core.lesson_mode') !== 'review';
    const entry = get('cmi.core.entry');
    let status = get('cmi.core.lesson_status');
    let suspendData = get('cmi.suspend_data');
    let location = get('cmi.core.lesson_location');
    let reportedScore = '';
    let finished = false;
    const done = () => ['completed', 'passed', 'failed'].includes(status);

    // Each value is set only when it changes, and every change of a keep is committed at once:
    // a tab closed on a phone may never say that it goes.
    let changed = false;
    const set = (element, value) => {
        if (finished || !recording)
            return;
        api.LMSSetValue(element, value);
        changed = true;
    };

    const kept = (caseNumber, ended) =>
        JSON.stringify({exercise, case: caseNumber, ...(ended ? {ended: true} : {})});

    const saved = (largestCaseNumber) => {
        // A fresh attempt begins with nothing, whatever the platform still holds.
        if (entry === 'ab-initio' || suspendData === '')
            return null;
        let data;
        try {
            data = JSON.parse(suspendData);
        } catch {
            return null;
        }
        if (!data || data.exercise !== exercise || !Number.isInteger(data.case) ||
            data.case < 0 || data.case > largestCaseNumber)
            return null;
        // The steps run in one order: See answer 1, Hide answer 1, See answer 2, and so on.
        const presses = [];
        const reached = /^(see|hide)answer([1-9][0-9]{0,2})$/.exec(location);
        if (reached) {
            const last = 2 * Number(reached[2]) - (reached[1] === 'see' ? 1 : 0);
            for (let press = 1; press <= last; press++)
                presses.push(`${press % 2 ? 'see' : 'hide'}answer${Math.ceil(press / 2)}`);
        }
        if (data.ended)
            presses.push('end');
        return {caseNumber: data.case, presses};
    };

    const keep = ({caseNumber, presses, stepCount, score: given}) => {
        changed = false;
        const steps = presses.filter((name) => /^(see|hide)answer/.test(name));
        const reached = steps.length > 0 ? steps[steps.length - 1] : '';
        const data = kept(caseNumber, presses.includes('end'));
        // Never more than the platform keeps: the case alone always fits.
        if (data !== suspendData && data.length <= suspendDataLimit) {
            set('cmi.suspend_data', data);
            suspendData = data;
        }
        if (reached !== location) {
            set('cmi.core.lesson_location', reached);
            location = reached;
        }
        const completed = presses.includes(`seeanswer${stepCount}`);
        if (completed && given && JSON.stringify(given) !== reportedScore) {
            set('cmi.core.score.min', `${given.min}`);
            set('cmi.core.score.max', `${given.max}`);
            set('cmi.core.score.raw', `${given.raw}`);
            reportedScore = JSON.stringify(given);
        }
        const next = done() ? status : completed ? 'completed' : 'incomplete';
        if (next !== status) {
            set('cmi.core.lesson_status', next);
            status = next;
        }
        if (changed)
            api.LMSCommit('');
    };

    // The student leaves: the time spent, and the case kept for their return. After this the
    // platform takes nothing more from this page.
    window.addEventListener('pagehide', () => {
        if (finished)
            return;
        set('cmi.core.session_time', cmiTimespan(performance.now() - opened));
        set('cmi.core.exit', 'suspend');
        finished = true;
        api.LMSFinish('');
    });

    return {saved, keep};
};
