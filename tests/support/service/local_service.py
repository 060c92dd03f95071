#!/usr/bin/python3
"""The local test service: the REST API the library signs in to, over TLS, with in-memory data.

At start it makes a test CA and a server certificate for 127.0.0.1 (make_test_pki.py) in a fresh
folder, and an RSA key whose certificate goes into the SDK secret. When it listens it prints one
JSON line on stdout:

  {"port": N, "ca": "<folder>/ca.pem", "ca_der": "<folder>/ca.der", "token": SDK token,
   "secret": SDK secret, "expired_token": an SDK token that expired an hour ago,
   "received": "<folder>/received.jsonl"}

and serves until stdin closes or it is stopped. Every request outside /documents/ must carry
"Authorization: Bearer" with an HS256 token signed with the shared secret, at most 120 s from
expiry, whose "token" claim is the issued SDK token; anything else is answered 401.

GET /documents/<name> is the document server, which takes no token (the library fetches documents
without one): at start the service writes its documents into a folder of its own with
../records/make_test_pdf.py ("one-page.pdf", a one-page PDF, and "empty.pdf", 0 bytes) and serves
them by name; any other name is answered 404 with an HTML page.

Paths under /api/sdk/v2/: GET and PUT profile, GET customer, GET streams/<id>,
PUT encounters/<uuid>, GET streams/<id>/events, GET and POST streams/<id>/messages,
GET streams/<id>/action_messages/<name>, GET patients/101/goals, GET patients/101/goals/<goal>,
GET patients/101/labs, GET patients/<id>/in_app_notifications,
GET action_messages/<name>/model/<id>, POST action_messages/<name>/submissions (answered with an
empty object for a JSON object with a "form_data" object, 422 otherwise), GET messages/<id>,
POST sessions, DELETE sessions,
POST devices/ios/<token>, DELETE devices/ios/<token>, POST analytics (answered with an empty
object; tests read the events from what the service received), DELETE profile,
POST rte/benefit_check, POST dependents, GET hie_consent/decisions, GET patients/<id>/hie_consent,
POST patients/<id>/hie_consent/decisions, PUT video_sessions/<id>, POST streams/<id>/video_sessions;
and the WebSocket at /cable/v2. Its end is recorded among the received requests as method "CLOSE",
path "/cable/v2" and query "code=" followed by the close code the client sent (1005 for a close
frame without one, 1006 for a connection lost without a close frame).
DELETE profile deletes
the test patient's account: 204, and from then on the issued SDK token is refused like any other
(401). POST rte/benefit_check answers 200 with an empty object, or 500 when its "subscriber_id"
is "FAIL-500". POST dependents adds a minor dependent to the test patient and answers with the
profile that holds it; a body without the texts "first_name", "last_name", "dob" and "zipcode"
gets 422.

Data-sharing consent: GET hie_consent/decisions answers the test patient (101) needing review
(no decision) and the dependent 202 opted in ("opt_in") with its signed document at
https://<host>/documents/one-page.pdf. GET patients/<id>/hie_consent answers a one-screen consent
form for 101 and 202 (404 for others). POST patients/<id>/hie_consent/decisions takes a JSON or
multipart body with the decision as {"hie_consent_decision": {"decision": D}} or "hie_consent_decision[decision]"
(422 otherwise; 404 for other people), answers an empty object, and from then on the decisions
answer D for that person (an opted-out person has no document).

PUT profile takes a JSON object, or multipart/form-data whose parts are named "profile[<name>]"
with the picture as the file "profile[profile_image]"; PUT dependents/<id> takes the same with
plain names and the file "profile_image" (404 for another id). Each keeps the plain values it was
given (texts, numbers, Booleans, null; never the record's id, type, streams or dependents) and a
picture (served under /attachments/ like a message's, its address becoming "profile_image_url"),
and answers with the updated profile or dependent, which later GETs of the profile show. A
"current_location" must be a text or null (422 otherwise, and for a body that is no object).
The plan of "stream-visit" asks the patient where they are ("patient_location_selection_enabled");
the plan of "stream-intake" names the pre-encounter action message "pre_visit_intake", which
GET streams/stream-intake/action_messages/pre_visit_intake answers as a one-screen form when its
"model_id" query names that stream (422 otherwise; 404 for other streams or names).
The stream "stream-queue" has a waiting visit, the active encounter "enc-queue-1", and the queue
status "unassigned". PUT encounters/<uuid> with the JSON body {"state": "canceled"} ends the
waiting visit of that uuid and answers it (404 for a uuid without a waiting visit, 422 for any
other body); from then on GET streams/stream-queue comes without the encounter and without a queue
status (the profile read at sign-in keeps its first copy).
The test patient has the goal "goal-walk" (GOAL): its actions open "stream-primary" ("navigate")
and ask why it is given up ("goal_abandon_with_reason", model "abandon-1"), whose form
GET action_messages/goal_abandon_with_reason/model/abandon-1 answers; other goals, patients,
names and models are 404. GET patients/101/goals lists the goal cards of its "status" (GOAL_LIST:
seven "in_progress", four each "initiated", "completed" and "abandoned") GOALS_PAGE_SIZE to a page:
{status: {"data": [...], "links": {"next": N}}}, page "page" (default 1), "links" only while
more follow; an unknown status or a page that is not a positive number is 422.
GET patients/101/labs answers {"lab_orders": one order, "lab_results": the first page of five
results}, LABS_PAGE_SIZE results to a page with "links.next" while more follow; with "page" and
"status" "lab_results" only that page of results. Every document address of a lab points at
"one-page.pdf" on the document server; another status or a bad page is 422.
GET patients/101/in_app_notifications answers the test patient's notifications (NOTIFICATIONS:
the first with two "navigate" buttons, to "streams/stream-primary" and "streams/stream-derm", the
second with a "load_action_message" button of "goal_complete_confirmation", model "complete-1",
seven in all)
NOTIFICATIONS_PAGE_SIZE to a page, page "page" (default 1): {"data": [...], "links": {"next": N}},
"links" only while more follow; the dependent 202 has none; other patients are 404 and a page
that is not a positive number is 422.

The service keeps a table of video sessions by id; it starts with VIDEO_SESSION (id 7001) for
"stream-primary": meeting credentials, media addresses and two attendees (the provider and the
test patient). PUT video_sessions/<id> switches its live transcription on and answers the session
with "transcription": true; an unknown id is 404. POST streams/<id>/video_sessions makes a new
session of that stream (the next id, its own meeting and the same two attendees: the stream's
provider and the test patient), keeps it in the table and answers it; an unknown stream is 404.
"stream-video" has an encounter open with Dr Who; the profile lists it only under
--listed-stream, so other tests' lists stay as they are.

Security settings (the test patient's password is SECURITY_PASSWORD; a body whose
"current_password" differs gets 422 with {"error_message": WRONG_PASSWORD_MESSAGE}, any other
malformed body 422): PATCH mfa/phone_number takes "current_password", a digit-only "phone" and
"mfa_channel" ("sms" or "call"), and answers {"access_token", "mfa_token" (a new one each time),
"phone_number" ("+1" and the digits), "mfa_channel"}; POST mfa/check_verification_code takes
"code" (MFA_CODE), "mfa_channel", "phone" and the newest "mfa_token", answers an empty
object and keeps the phone and channel as the profile's "mfa_phone_number" and "mfa_channel";
PATCH security/email takes "current_password" and a new "email" and nothing else, and keeps the
address as the profile's "email";
PATCH security/password takes "current_password" and an equal "password" and
"password_confirmation" of 8 characters or more, which becomes the password.

The stream "stream-primary" starts with SEEDED_MESSAGES messages from its provider (ids 1 up);
the others start empty. Pages of messages come newest first: "limit" of them (default 50), older
than "max_id" when given, with "links.next" the next page's number while older ones remain.
A posted message is stored with the next id and the test patient as its sender; the stream's
provider answers it a moment later: the answer joins the stream's messages and is announced
("message:added") on every socket. POST streams/<id>/messages also takes a picture as
multipart/form-data with the fields "message[body]", "message[message_type]" and the file
"message[attachment]" (422 without the file): the service keeps the picture and answers the
message with "attachment": {"size", "type", "url"}, where "url" is
https://127.0.0.1:<port>/attachments/<message id>, served like the documents (no token needed;
404 for a picture it does not have). Bodies up to MAX_BODY bytes are taken.

Every request it takes (refused ones too) is appended, before it is answered, to the file named
by "received" in the first line: one JSON object a line, {"method", "path", "query", "headers":
[[name, value], ...], "body": the body's bytes in Base64}, in the order the requests came.

Options (arguments):
  --fail METHOD PATH   answers METHOD on PATH (under /api/sdk/v2/, e.g. "DELETE sessions") with
                       500 and an error body; repeatable. Other methods and paths are unchanged.
  --survey-stream ID   the GET of stream ID carries a satisfaction survey of two required
                       questions (a star rating, then a yes or no); no stream has one otherwise.
                       PATCH streams/ID/surveys with one member keeps it as that question's
                       value (422 for an unknown question or a value of the wrong JSON type) and
                       answers the stream; "is_completed_mobile" or "is_skipped" true closes the
                       survey, and the stream comes without it from then on.
  --listed-stream ID   the profile lists stream ID (one the service serves) after its own
                       streams; repeatable. "stream-video" is listed only this way.
  --payor NAME         the profile lists one plan ("Gold", subscriber id "W123") from payor
                       NAME; the profile lists no plan otherwise.

When stdin closes it prints a second JSON line, what it saw: {"sessions_ended": N, "messages": N},
where "messages" counts the messages posted and answered while it ran.
"""
import argparse
import asyncio
import base64
import copy
from email import policy
from email.parser import BytesParser
import email.parser
import email.policy
import json
import shutil
import os
import ssl
import subprocess
import sys
import tempfile
import time

import jwt
from aiohttp import web
from cryptography.hazmat.primitives.asymmetric import rsa

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "net"))
import make_token_fixtures as tokens  # noqa: E402

SHARED_SECRET = "local-shared-secret"
DOCUMENTS_ROOT = "/documents/"
ATTACHMENTS_ROOT = "/attachments/"
MAX_BODY = 32 * 1024 * 1024
REQUEST_TOKEN_LIFETIME = 120
REPLY_DELAY = 0.2

PATIENT_STUB = {"id": 101, "credential_id": 9001, "first_name": "Ada", "last_name": "Lovelace",
                "name": "Ada Lovelace", "type": "Patient", "profile_image_url": "",
                "dob": "1990-12-10", "gender": "female"}


def plan(plan_id, external_id, name, asks_location=False, action_message=None):
    record = {"id": plan_id, "external_id": external_id, "name": name, "logo_image_url": "",
              "patient_location_selection_enabled": asks_location,
            "config": {"stream_welcome_message": "Welcome", "inactive_stream_message": "Closed",
                       "service_hours_display": "8am-8pm"}}
    if action_message is not None:
        record["pre_encounter_action_message_name"] = action_message
    return record


def stream(stream_id, plan_record, patient):
    return {"id": stream_id, "state": "active", "queue_length": 0, "member_id": "M-" + stream_id,
            "patient": patient, "plan": plan_record,
            "provider_group": {"id": 5, "name": "Care Team"}}


VIDEO_SESSION = {
    "id": 7001, "type": "chime", "stream_id": "stream-primary", "session_id": "meeting-7001",
    "token": "join-token-7001", "external_user_id": "patient-101", "attendee_id": "attendee-101",
    "urls": {"audio_fallback_url": "wss://fallback.example.test",
             "audio_host_url": "audio.example.test:3478",
             "signaling_url": "wss://signal.example.test",
             "turn_control_url": "https://turn.example.test"},
    "attendees": [
        {"id": 5, "attendee_id": "attendee-provider", "initials": "DW", "name": "Dr Who",
         "profile_image_url": "", "role": "provider", "type": "Doctor"},
        {"id": 101, "attendee_id": "attendee-101", "initials": "AL", "name": "Ada Lovelace",
         "profile_image_url": "", "type": "Patient"},
    ],
}

INTAKE_NAME = "pre_visit_intake"
INTAKE_FORM = {
    "name": INTAKE_NAME, "header": "Before your visit", "body": "Tell us how we can help.",
    "form": {"screens": [{
        "header": "How can we help?",
        "fields": [{"label": "What brings you in today?", "name": "reason", "type": "text",
                    "required": True}],
        "buttons": [{"text": "Submit", "action": "submit", "skip_validation": False}],
    }]},
}
GOAL = {
    "id": "goal-walk", "title": "Walk every day", "abandonment_reason": "",
    "provider_name": "Dr Who", "status": "in_progress", "category_name": "Fitness",
    "start_date": "2025-03-01", "end_date": "2099-06-30", "created_at": "2025-03-01T10:00:00Z",
    "action_button_body": "How is it going?",
    "action_buttons": [
        {"button_action": "navigate", "button_text": "Talk to us",
         "resource": "streams/stream-primary"},
        {"button_action": "load_action_message", "button_text": "Give up",
         "action_message_name": "goal_abandon_with_reason", "resource": "abandon-1"},
    ],
}
# The test patient's goal cards by status, answered GOALS_PAGE_SIZE to a page.
GOALS_PAGE_SIZE = 3
GOAL_LIST = {
    "in_progress": [GOAL] + [
        {"id": f"goal-active-{n}", "title": f"Active goal {n}", "start_date": "2025-03-01",
         "end_date": "2099-06-30"} for n in range(2, 8)],
    "initiated": [{"id": "goal-swim", "title": "Swim weekly", "start_date": "2099-01-01",
                   "end_date": "2099-12-31"}] + [
        {"id": f"goal-upcoming-{n}", "title": f"Upcoming goal {n}", "start_date": "2099-01-01",
         "end_date": "2099-12-31"} for n in range(2, 5)],
    "completed": [
        {"id": f"goal-completed-{n}", "title": f"Completed goal {n}", "start_date": "2025-01-01",
         "end_date": "2025-06-30"} for n in range(1, 5)],
    "abandoned": [
        {"id": f"goal-abandoned-{n}", "title": f"Inactive goal {n}", "start_date": "2025-01-01",
         "end_date": "2025-06-30"} for n in range(1, 5)],
}
# The test patient's labs: one order and five results, the results LABS_PAGE_SIZE to a page.
LABS_PAGE_SIZE = 3
LAB_ORDERS = [{"id": "lab-order-1", "lab_organization": "Quest", "lab_types": ["CBC", "Lipids"],
               "ordered_at": "2026-03-07T10:00:00Z", "ordered_by": "Dr Who",
               "requisition_pdf_url": "one-page.pdf"}]
LAB_RESULTS = [{"id": f"lab-result-{n}", "lab_organization": "Quest", "lab_types": ["A1C"],
                "ordered_at": "2026-02-01T10:00:00Z", "results_issued_at": "2026-02-03T10:00:00Z",
                "ordered_by": "Dr Who", "results_pdf_url": "one-page.pdf"} for n in range(1, 6)]
# The test patient's in-app notifications, NOTIFICATIONS_PAGE_SIZE to a page.
NOTIFICATIONS_PAGE_SIZE = 2
NOTIFICATIONS = [
    {"id": 9001, "message": "Your care team has news for you", "sent_at": "2026-03-08T10:00:00Z",
     "action_buttons": [
         {"button_action": "navigate", "button_text": "Primary care",
          "resource": "streams/stream-primary"},
         {"button_action": "navigate", "button_text": "Dermatology",
          "resource": "streams/stream-derm"}]},
    {"id": 9002, "message": "Did you reach your goal?", "sent_at": "2026-03-07T10:00:00Z",
     "action_buttons": [
         {"button_action": "load_action_message", "button_text": "I did",
          "action_message_name": "goal_complete_confirmation", "resource": "complete-1"}]},
    {"id": 9003, "message": "Welcome to your care team", "sent_at": "2026-03-01T10:00:00Z",
     "action_buttons": []},
] + [{"id": 9003 + n, "message": f"Reminder {n}", "sent_at": "2026-02-01T10:00:00Z",
      "action_buttons": []} for n in range(1, 5)]
ABANDON_FORM = {
    "name": "goal_abandon_with_reason", "header": "Why are you stopping?",
    "form": {"screens": [{"header": "Tell us why",
                          "fields": [{"label": "Reason", "name": "reason", "type": "text"}],
                          "buttons": [{"text": "Submit", "action": "submit"}]}]},
}
DEPENDENT_STUB = dict(PATIENT_STUB, id=202, first_name="Tim", name="Tim Lovelace")
QUEUE_STREAM = "stream-queue"
QUEUED_ENCOUNTER = {"id": "enc-queue-1", "stream_id": QUEUE_STREAM, "state": "unassigned",
                    "created_at": "2025-03-01T10:00:00Z", "last_updated_at": "2025-03-01T10:00:00Z",
                    "patient_waiting_since": "2025-03-01T10:00:00Z", "patient": PATIENT_STUB}
QUEUE_STATUS = {"headline": "You are in line", "body": "A provider will be with you shortly.",
                "status": "unassigned", "position": 2}
MAX_VIDEO_SESSIONS = 100
VIDEO_STREAM = "stream-video"
VIDEO_ENCOUNTER = {"id": "enc-video-1", "stream_id": VIDEO_STREAM, "state": "assigned",
                   "created_at": "2025-03-01T10:00:00Z", "last_updated_at": "2025-03-01T10:00:00Z",
                   "patient": PATIENT_STUB,
                   "provider": {"id": 5, "name": "Dr Who", "type": "Doctor", "initials": "DW",
                                "profile_image_url": ""}}
STREAMS = {
    "stream-primary": stream("stream-primary", plan(1, "primary-care", "Primary Care"),
                             PATIENT_STUB),
    "stream-derm": stream("stream-derm", plan(2, "dermatology", "Dermatology"), PATIENT_STUB),
    "stream-kids": stream("stream-kids", plan(3, "pediatrics", "Pediatrics"), DEPENDENT_STUB),
    "stream-visit": stream("stream-visit", plan(4, "urgent-care", "Urgent Care", asks_location=True),
                           PATIENT_STUB),
    "stream-intake": stream("stream-intake", plan(5, "virtual-visit", "Virtual Visit",
                                                  action_message=INTAKE_NAME), PATIENT_STUB),
    QUEUE_STREAM: dict(stream(QUEUE_STREAM, plan(6, "walk-in", "Walk-In Clinic"), PATIENT_STUB),
                       active_encounter=QUEUED_ENCOUNTER, patient_queue_status=QUEUE_STATUS),
    VIDEO_STREAM: dict(stream(VIDEO_STREAM, plan(7, "video-visit", "Video Visit"), PATIENT_STUB),
                       active_encounter=VIDEO_ENCOUNTER),
}
PROFILE = {
    "id": 101, "tracker_id": "trk-101", "credential_id": 9001, "first_name": "Ada",
    "last_name": "Lovelace", "name": "Ada Lovelace", "initials": "AL", "type": "Patient",
    "profile_image_url": "", "dob": "1990-12-10", "gender": "female",
    "streams": [STREAMS["stream-primary"], STREAMS["stream-derm"], STREAMS["stream-visit"],
                STREAMS["stream-intake"], STREAMS[QUEUE_STREAM]],
    "dependents": [{"id": 202, "first_name": "Tim", "last_name": "Lovelace", "name": "Tim Lovelace",
                    "gender": "male", "dob": "2015-04-01", "streams": [STREAMS["stream-kids"]]}],
}
PROVIDER_SENDER = {"id": 12, "name": "Dr Who", "type": "Doctor", "profile_image_url": "",
                   "initials": "DW", "role": "provider"}
PATIENT_SENDER = {"id": 101, "name": "Ada Lovelace", "type": "Patient", "profile_image_url": "",
                  "initials": "AL"}
SEEDED_MESSAGES = 130
API_ROOT = "/api/sdk/v2/"

# The survey a stream carries under --survey-stream.
SURVEY = {
    "footer": "Your answers help us improve.",
    "fields": [
        {"label": "How would you rate your visit?", "name": "visit_rating", "type": "star",
         "required": True},
        {"label": "Would you recommend us to a friend?", "name": "recommend", "type": "binary",
         "options": ["Yes", "No"], "required": True},
    ],
    "post_survey_thank_you": "Thank you!",
    "post_survey_text": "We appreciate your feedback.",
    "post_survey_url": "https://example.test/more",
    "post_survey_url_text": "Tell us more",
}


def answer_fits(question_type, value):
    if question_type == "star":
        return isinstance(value, int) and not isinstance(value, bool)
    if question_type == "binary":
        return isinstance(value, bool)
    return isinstance(value, str)


def message(message_id, stream_id, body, sender, message_type="Message"):
    return {"id": message_id, "created_at": "2024-03-05T14:07:00Z", "body": body,
            "stream_id": stream_id, "message_type": message_type, "metadata": {},
            "sender": sender}


# What any pharmacy search finds; the test reads its query back from the received requests.
PHARMACIES = [
    {"id": 31, "name": "Corner Drug", "address_line1": "1 Main St", "city": "new york",
     "state": "ny", "zipcode": "10001", "specialties": ["24 Hours"]},
    {"id": 32, "name": "Harbor Pharmacy", "address_line1": "9 Pier Rd", "city": "new york",
     "state": "ny", "zipcode": "10002", "specialties": []},
]

# The test patient's password and the security code the service "sends"; the refusal of a wrong
# password.
SECURITY_PASSWORD = "Current-pass-1"
MFA_CODE = "246810"
WRONG_PASSWORD_MESSAGE = "Your current password is incorrect."

# The people whose data-sharing consent the service keeps, and the consent form it sends them.
HIE_PEOPLE = {101: ("Ada Lovelace", "AL"), 202: ("Tim Lovelace", "TL")}
HIE_CONSENT_FORM = {
    "name": "hie_consent", "header": "Data sharing",
    "form": {"screens": [{
        "header": "Share your health information?",
        "fields": [{"label": "Full name", "name": "full_name", "type": "text", "required": True}],
        "buttons": [{"text": "Submit", "action": "submit"}],
    }]},
}

CUSTOMER = {"id": 1, "name": "Local Health", "is_patient_settings_visible": True,
            "is_dependent_linking_enabled": True, "is_settings_editable": True, "delete_account_legal_text": "Deleting ends access.",
            "patient_goals_enabled": True, "lab_ordering_enabled": True,
            "no_stream_access_message": "No care streams yet. Call 555-0100."}


def form_parts(content_type, body):
    """The parts of a multipart/form-data body by field name: (content type, bytes, file name or
    None). Empty for any other body."""
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return {}
    parts = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if name is not None:
            parts[name] = (part.get_content_type(), part.get_payload(decode=True) or b"",
                           part.get_filename())
    return parts


# What a profile update may change: plain values under any name but the record's own structure.
FIXED_PROFILE_KEYS = {"id", "credential_id", "tracker_id", "type", "streams", "dependents"}


def kept_values(body):
    return {name: value for name, value in body.items() if name not in FIXED_PROFILE_KEYS
            and (value is None or isinstance(value, (str, bool, int, float)))}


def read_documents(folder):
    subprocess.run([sys.executable, os.path.join(HERE, "..", "records", "make_test_pdf.py"),
                    folder], check=True)
    documents = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            documents[name] = f.read()
    return documents


def multipart_texts(content_type, body):
    """The text parts (those without a file name) of a multipart body, by name; None when the
    body does not parse."""
    head = ("Content-Type: " + content_type + "\r\nMIME-Version: 1.0\r\n\r\n").encode()
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
    if not message.is_multipart() or message.defects:
        return None
    texts = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if name is not None and part.get_filename() is None:
            texts[name] = part.get_payload(decode=True).decode("utf-8", "replace")
    return texts


class Service:
    def __init__(self, options, received_path, documents):
        self.documents = documents  # name -> bytes, served under DOCUMENTS_ROOT
        self.failing = {(method.upper(), API_ROOT + path.lstrip("/")) for method, path in options.fail}
        self.survey_stream = options.survey_stream
        self.profile_record = copy.deepcopy(PROFILE)
        listed = [s["id"] for s in self.profile_record["streams"]]
        self.profile_record["streams"] += [copy.deepcopy(STREAMS[stream_id])
                                           for stream_id in dict.fromkeys(options.listed_stream)
                                           if stream_id not in listed]
        if options.payor is not None:
            self.profile_record["payor_plans"] = [{
                "name": "Gold", "subscriber_id": "W123", "copay_message": "",
                "payor": {"name": options.payor, "subscriber_id_display_label": "Member Number"}}]
        self.survey_answers = {}  # question name -> the value the patient gave
        self.survey_closed = False
        self.waiting = {QUEUE_STREAM: QUEUED_ENCOUNTER["id"]}  # stream id -> its waiting visit
        self.canceled = set()  # streams whose waiting visit was canceled
        self.received_path = received_path
        self.sdk_token = None
        self.sessions = 0
        self.devices = set()
        self.messages = {stream_id: [] for stream_id in STREAMS}
        self.messages["stream-primary"] = [
            message(i, "stream-primary", f"Message {i}", PROVIDER_SENDER)
            for i in range(1, SEEDED_MESSAGES + 1)]
        self.sessions_ended = 0
        self.video_sessions = {str(VIDEO_SESSION["id"]): copy.deepcopy(VIDEO_SESSION)}
        self.added = 0  # messages posted or answered while running
        self.sockets = {}  # socket -> the channels it subscribed to
        self.replies = set()
        self.attachments = {}  # message id or profile key -> (content type, bytes)
        self.hie_decisions = {202: "opt_in"}  # person id -> decision; none: needs review
        self.password = SECURITY_PASSWORD
        self.mfa_tokens = 0  # tokens issued; the newest is the only one a code is checked with

    def authorised(self, request):
        header = request.headers.get("Authorization", "")
        if not header.startswith("Bearer "):
            return False
        try:
            claims = jwt.decode(header[len("Bearer "):], SHARED_SECRET.encode(),
                                algorithms=["HS256"], options={"require": ["exp"]})
        except jwt.PyJWTError:
            return False
        fresh = claims["exp"] <= time.time() + REQUEST_TOKEN_LIFETIME + 5
        return fresh and claims.get("token") == self.sdk_token

    async def record(self, request):
        body = await request.read()
        line = json.dumps({"method": request.method, "path": request.path,
                           "query": request.query_string,
                           "headers": [[name, value] for name, value in request.headers.items()],
                           "body": base64.b64encode(body).decode("ascii")})
        with open(self.received_path, "a", encoding="utf-8") as received:
            received.write(line + "\n")

    @web.middleware
    async def check_token(self, request, handler):
        await self.record(request)
        if request.path.startswith((DOCUMENTS_ROOT, ATTACHMENTS_ROOT)):
            answer = await handler(request)
        elif not self.authorised(request):
            answer = web.json_response({"errors": ["Unauthorized"]}, status=401)
        elif (request.method, request.path) in self.failing:
            answer = web.json_response({"errors": ["Failure asked for by the test"]}, status=500)
        else:
            answer = await handler(request)
        if os.environ.get("HALVORAN_SERVICE_TRACE"):
            print(request.method, request.path, answer.status, file=sys.stderr)
        return answer

    async def document(self, request):
        found = self.documents.get(request.match_info["name"])
        if found is None:
            return web.Response(status=404, text="<html><body>Not Found</body></html>",
                                content_type="text/html")
        return web.Response(body=found, content_type="application/pdf")

    async def profile(self, _request):
        return web.json_response(self.profile_record)

    async def add_dependent(self, request):
        try:
            asked = await request.json()
        except ValueError:
            asked = None
        keys = ("first_name", "last_name", "dob", "zipcode")
        if not isinstance(asked, dict) or not all(isinstance(asked.get(k), str) for k in keys):
            return web.json_response({"errors": ["Missing dependent details"]}, status=422)
        dependents = self.profile_record["dependents"]
        new_id = max([d["id"] for d in dependents] + [300]) + 1
        dependents.append({"id": new_id, "first_name": asked["first_name"],
                           "last_name": asked["last_name"],
                           "name": asked["first_name"] + " " + asked["last_name"],
                           "gender": "", "dob": asked["dob"][:10], "streams": []})
        return web.json_response(self.profile_record)

    async def delete_profile(self, _request):
        self.sdk_token = None
        return web.Response(status=204)

    async def benefit_check(self, request):
        try:
            asked = await request.json()
        except ValueError:
            asked = None
        if isinstance(asked, dict) and asked.get("subscriber_id") == "FAIL-500":
            return web.json_response({"errors": ["The benefit check failed"]}, status=500)
        return web.json_response({})

    async def update_profile(self, request):
        if request.content_type == "multipart/form-data":
            parts = form_parts(request.headers.get("Content-Type", ""), await request.read())
            body = {name[len("profile["):-1]: part for name, part in parts.items()
                    if name.startswith("profile[") and name.endswith("]")}
            picture = body.pop("profile_image", None)
            body = {name: part[1].decode("utf-8", "replace") for name, part in body.items()}
            if picture is not None:
                body["profile_image_url"] = self.keep_picture(request, "profile-101", picture)
        else:
            try:
                body = await request.json()
            except ValueError:
                body = None
        if not isinstance(body, dict):
            return web.json_response({"errors": ["A JSON object expected"]}, status=422)
        if "current_location" in body:
            location = body["current_location"]
            if location is not None and not isinstance(location, str):
                return web.json_response({"errors": ["current_location must be a text"]},
                                         status=422)
        self.profile_record = dict(self.profile_record, **kept_values(body))
        return web.json_response(self.profile_record)

    async def update_dependent(self, request):
        wanted = request.match_info["id"]
        found = [d for d in self.profile_record["dependents"] if str(d["id"]) == wanted]
        if not found:
            return web.json_response({"errors": ["Not found"]}, status=404)
        if request.content_type == "multipart/form-data":
            parts = form_parts(request.headers.get("Content-Type", ""), await request.read())
            picture = parts.pop("profile_image", None)
            body = {name: part[1].decode("utf-8", "replace") for name, part in parts.items()}
            if picture is not None:
                body["profile_image_url"] = self.keep_picture(request, "dependent-" + wanted,
                                                              picture)
        else:
            try:
                body = await request.json()
            except ValueError:
                body = None
        if not isinstance(body, dict):
            return web.json_response({"errors": ["A JSON object expected"]}, status=422)
        found[0].update(kept_values(body))
        return web.json_response(found[0])

    def keep_picture(self, request, key, picture):
        self.attachments[key] = (picture[0], picture[1])
        return f"{request.url.origin()}{ATTACHMENTS_ROOT}{key}"

    async def action_message(self, request):
        stream_id = request.match_info["id"]
        found = STREAMS.get(stream_id)
        named = found["plan"].get("pre_encounter_action_message_name") if found else None
        if named is None or request.match_info["name"] != named:
            return web.json_response({"errors": ["Not found"]}, status=404)
        if request.query.get("model_id") != stream_id:
            return web.json_response({"errors": ["model_id must name the stream"]}, status=422)
        return web.json_response(INTAKE_FORM)

    async def create_video_session(self, request):
        stream_id = request.match_info["id"]
        if stream_id not in STREAMS:
            return web.json_response({"errors": ["Not found"]}, status=404)
        session_id = max(int(key) for key in self.video_sessions) + 1
        made = copy.deepcopy(VIDEO_SESSION)
        made.update(id=session_id, stream_id=stream_id, session_id=f"meeting-{session_id}",
                    token=f"join-token-{session_id}")
        self.video_sessions[str(session_id)] = made
        # The table keeps the first session and the newest ones only.
        while len(self.video_sessions) > MAX_VIDEO_SESSIONS:
            del self.video_sessions[min((k for k in self.video_sessions if k != "7001"), key=int)]
        return web.json_response(made)

    async def update_video_session(self, request):
        found = self.video_sessions.get(request.match_info["id"])
        if found is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        found["transcription"] = True
        return web.json_response(found)

    async def customer(self, _request):
        return web.json_response(CUSTOMER)

    async def goal(self, request):
        if request.match_info["patient"] != "101" or request.match_info["goal"] != GOAL["id"]:
            return web.json_response({"errors": ["Not found"]}, status=404)
        return web.json_response(GOAL)

    async def goals(self, request):
        if request.match_info["patient"] != "101":
            return web.json_response({"errors": ["Not found"]}, status=404)
        status = request.query.get("status")
        page = request.query.get("page", "1")
        if status not in GOAL_LIST or not page.isdigit() or int(page) < 1:
            return web.json_response({"errors": ["Unknown status or page"]}, status=422)
        cards = GOAL_LIST[status]
        start = (int(page) - 1) * GOALS_PAGE_SIZE
        group = {"data": [{k: card[k] for k in ("id", "title", "start_date", "end_date")}
                          for card in cards[start:start + GOALS_PAGE_SIZE]]}
        if start + GOALS_PAGE_SIZE < len(cards):
            group["links"] = {"next": int(page) + 1}
        return web.json_response({status: group})

    async def in_app_notifications(self, request):
        listed = {"101": NOTIFICATIONS, "202": []}.get(request.match_info["patient"])
        if listed is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        page = request.query.get("page", "1")
        if not page.isdigit() or int(page) < 1:
            return web.json_response({"errors": ["Bad page"]}, status=422)
        start = (int(page) - 1) * NOTIFICATIONS_PAGE_SIZE
        answer = {"data": listed[start:start + NOTIFICATIONS_PAGE_SIZE]}
        if start + NOTIFICATIONS_PAGE_SIZE < len(listed):
            answer["links"] = {"next": int(page) + 1}
        return web.json_response(answer)

    async def labs(self, request):
        if request.match_info["patient"] != "101":
            return web.json_response({"errors": ["Not found"]}, status=404)
        page = request.query.get("page", "1")
        status = request.query.get("status")
        if not page.isdigit() or int(page) < 1 or (status is not None and status != "lab_results"):
            return web.json_response({"errors": ["Unknown status or page"]}, status=422)
        documents = f"https://{request.host}{DOCUMENTS_ROOT}"

        def addressed(record):
            return {k: documents + v if k.endswith("_pdf_url") else v for k, v in record.items()}
        start = (int(page) - 1) * LABS_PAGE_SIZE
        results = {"data": [addressed(r) for r in LAB_RESULTS[start:start + LABS_PAGE_SIZE]]}
        if start + LABS_PAGE_SIZE < len(LAB_RESULTS):
            results["links"] = {"next": int(page) + 1}
        if status is not None:
            return web.json_response({"lab_results": results})
        return web.json_response({"lab_orders": {"data": [addressed(o) for o in LAB_ORDERS]},
                                  "lab_results": results})

    async def action_message_model(self, request):
        if (request.match_info["name"], request.match_info["id"]) != (ABANDON_FORM["name"],
                                                                      "abandon-1"):
            return web.json_response({"errors": ["Not found"]}, status=404)
        return web.json_response(ABANDON_FORM)

    async def stream(self, request):
        stream_id = request.match_info["id"]
        found = STREAMS.get(stream_id)
        if found is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        return web.json_response(self.stream_record(stream_id, found))

    def stream_record(self, stream_id, found):
        if stream_id in self.canceled:
            found = {k: v for k, v in found.items()
                     if k not in ("active_encounter", "patient_queue_status")}
        if stream_id != self.survey_stream or self.survey_closed:
            return found
        fields = [dict(field, value=self.survey_answers[field["name"]])
                  if field["name"] in self.survey_answers else field
                  for field in SURVEY["fields"]]
        return dict(found, patient_sat_survey=dict(SURVEY, fields=fields))

    async def update_encounter(self, request):
        uuid = request.match_info["uuid"]
        stream_id = next((s for s, waiting in self.waiting.items() if waiting == uuid), None)
        if stream_id is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        try:
            body = await request.json()
        except ValueError:
            body = None
        if body != {"state": "canceled"}:
            return web.json_response({"errors": ["Only canceling is allowed"]}, status=422)
        del self.waiting[stream_id]
        self.canceled.add(stream_id)
        return web.json_response(dict(STREAMS[stream_id]["active_encounter"], state="canceled"))

    async def update_survey(self, request):
        stream_id = request.match_info["id"]
        found = STREAMS.get(stream_id)
        if found is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        if stream_id != self.survey_stream or self.survey_closed:
            return web.json_response({"errors": ["No open survey"]}, status=422)
        try:
            body = await request.json()
        except ValueError:
            body = None
        if not isinstance(body, dict) or len(body) != 1:
            return web.json_response({"errors": ["One answer expected"]}, status=422)
        (name, value), = body.items()
        if name in ("is_completed_mobile", "is_skipped"):
            if value is not True:
                return web.json_response({"errors": [name + " must be true"]}, status=422)
            self.survey_closed = True
            return web.json_response(found)
        field = next((f for f in SURVEY["fields"] if f["name"] == name), None)
        if field is None or not answer_fits(field["type"], value):
            return web.json_response({"errors": ["Unexpected answer for " + name]}, status=422)
        self.survey_answers[name] = value
        return web.json_response(self.stream_record(stream_id, found))

    async def events(self, request):
        if request.match_info["id"] not in STREAMS:
            return web.json_response({"errors": ["Not found"]}, status=404)
        return web.json_response({"events": [], "links": {}})

    async def message_page(self, request):
        stream_id = request.match_info["id"]
        if stream_id not in STREAMS:
            return web.json_response({"errors": ["Not found"]}, status=404)
        try:
            limit = int(request.query.get("limit", "50"))
            max_id = int(request.query["max_id"]) if "max_id" in request.query else None
        except ValueError:
            return web.json_response({"errors": ["Bad paging"]}, status=400)
        older = [m for m in self.messages[stream_id] if max_id is None or m["id"] < max_id]
        older.sort(key=lambda m: m["id"], reverse=True)
        page = older[:limit]
        more = len(older) > limit
        return web.json_response({"data": page, "links": {"next": 2 if more else None}})

    async def post_message(self, request):
        stream_id = request.match_info["id"]
        if stream_id not in STREAMS:
            return web.json_response({"errors": ["Not found"]}, status=404)
        if request.content_type == "multipart/form-data":
            return await self.post_picture(request, stream_id)
        try:
            body = await request.json()
        except ValueError:
            body = None
        if not isinstance(body, dict) or not isinstance(body.get("body"), str):
            return web.json_response({"errors": ["body is required"]}, status=422)
        return self.posted(stream_id, body["body"], body.get("message_type", "Message"))

    async def post_picture(self, request, stream_id):
        # The body was read already (every request is recorded first): parse the bytes.
        parts = form_parts(request.headers.get("Content-Type", ""), await request.read())
        picture = parts.get("message[attachment]")
        if picture is None or picture[2] is None:
            return web.json_response({"errors": ["attachment is required"]}, status=422)
        body = parts.get("message[body]", (None, b""))[1].decode("utf-8", "replace")
        message_type = parts.get("message[message_type]", (None, b"Message"))[1].decode()
        posted = self.posted(stream_id, body, message_type)
        message_id = json.loads(posted.body)["id"]
        url = self.keep_picture(request, str(message_id), picture)
        for stored in self.messages[stream_id]:
            if stored["id"] == message_id:
                stored["attachment"] = {"size": len(picture[1]), "type": picture[0], "url": url}
                return web.json_response(stored, status=201)
        return web.json_response({"errors": ["Not found"]}, status=404)

    def posted(self, stream_id, body, message_type):
        added = self.add_message(stream_id, body, PATIENT_SENDER, message_type)
        reply = asyncio.get_running_loop().create_task(self.reply(stream_id, body))
        self.replies.add(reply)
        reply.add_done_callback(self.replies.discard)
        return web.json_response(added, status=201)

    async def attachment(self, request):
        found = self.attachments.get(request.match_info["id"])
        if found is None:
            return web.Response(status=404, text="<html><body>Not Found</body></html>",
                                content_type="text/html")
        return web.Response(body=found[1], content_type=found[0])

    def add_message(self, stream_id, body, sender, message_type="Message"):
        known = [m["id"] for stored in self.messages.values() for m in stored]
        added = message(max(known, default=0) + 1, stream_id, body, sender, message_type)
        self.messages[stream_id].append(added)
        self.added += 1
        return added

    async def reply(self, stream_id, body):
        await asyncio.sleep(REPLY_DELAY)
        answer = self.add_message(stream_id, f"Thanks, I read: {body}", PROVIDER_SENDER)
        frame = json.dumps({"channel": "stream:" + stream_id, "event": "message:added",
                            "data": {"message_id": answer["id"]}})
        # The service knows the patient's own streams: their frames go to every socket, as do
        # those of streams a socket subscribed to (a dependent's).
        for socket in list(self.sockets):
            if not socket.closed:
                await socket.send_str(frame)

    async def one_message(self, request):
        wanted = request.match_info["id"]
        for stored in self.messages.values():
            for m in stored:
                if str(m["id"]) == wanted:
                    return web.json_response(m)
        return web.json_response({"errors": ["Not found"]}, status=404)

    async def cable(self, request):
        socket = web.WebSocketResponse(heartbeat=None)
        await socket.prepare(request)
        self.sockets[socket] = set()
        try:
            async for frame in socket:
                if frame.type != web.WSMsgType.TEXT:
                    continue
                if os.environ.get("HALVORAN_SERVICE_TRACE"):
                    print("socket:", frame.data, file=sys.stderr)
                try:
                    asked = json.loads(frame.data)
                except ValueError:
                    continue
                if isinstance(asked, dict) and isinstance(asked.get("subscribe"), list):
                    self.sockets[socket].update(c for c in asked["subscribe"] if isinstance(c, str))
        finally:
            self.sockets.pop(socket, None)
            self.record_close(socket.close_code)
        return socket

    def record_close(self, code):
        line = json.dumps({"method": "CLOSE", "path": "/cable/v2", "query": f"code={code}",
                           "headers": [], "body": ""})
        with open(self.received_path, "a", encoding="utf-8") as received:
            received.write(line + "\n")

    async def start_session(self, _request):
        self.sessions += 1
        return web.json_response({})

    async def end_session(self, _request):
        self.sessions = max(0, self.sessions - 1)
        self.sessions_ended += 1
        return web.Response(status=204)

    async def register_device(self, request):
        self.devices.add(request.match_info["token"])
        return web.json_response({})

    async def deregister_device(self, request):
        self.devices.discard(request.match_info["token"])
        return web.Response(status=204)

    async def analytics(self, _request):
        return web.json_response({})

    def hie_person(self, person_id, host):
        name, initials = HIE_PEOPLE[person_id]
        record = {"id": person_id, "name": name, "initials": initials, "profile_image_url": ""}
        decision = self.hie_decisions.get(person_id)
        if decision is not None:
            record["hie_consent_decision"] = {"id": f"hie-{person_id}", "decision": decision}
            if decision == "opt_in":
                record["hie_consent_decision"]["hie_consent_pdf_url"] = (
                    f"https://{host}{DOCUMENTS_ROOT}one-page.pdf")
        return record

    async def hie_decisions_answer(self, request):
        patient = self.hie_person(101, request.host)
        patient["dependents"] = [self.hie_person(202, request.host)]
        return web.json_response(patient)

    def hie_known(self, request):
        try:
            person_id = int(request.match_info["patient"])
        except ValueError:
            return None
        return person_id if person_id in HIE_PEOPLE else None

    async def hie_consent_form(self, request):
        if self.hie_known(request) is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        return web.json_response(HIE_CONSENT_FORM)

    async def hie_submit(self, request):
        person_id = self.hie_known(request)
        if person_id is None:
            return web.json_response({"errors": ["Not found"]}, status=404)
        if request.content_type == "multipart/form-data":
            body = multipart_texts(request.headers["Content-Type"], await request.read())
        else:
            try:
                body = await request.json()
            except ValueError:
                body = None
        decision = None
        if isinstance(body, dict):
            nested = body.get("hie_consent_decision")
            if isinstance(nested, dict):
                decision = nested.get("decision")
            else:
                decision = body.get("hie_consent_decision[decision]")
        if not isinstance(decision, str) or not decision:
            return web.json_response({"errors": ["A decision expected"]}, status=422)
        self.hie_decisions[person_id] = decision
        return web.json_response({})

    async def submit_action_message(self, request):
        try:
            body = await request.json()
        except ValueError:
            body = None
        if not isinstance(body, dict) or not isinstance(body.get("form_data"), dict):
            return web.json_response({"errors": ["form_data expected"]}, status=422)
        return web.json_response({})

    async def search_pharmacies(self, _request):
        return web.json_response({"data": PHARMACIES})

    async def security_body(self, request, keys):
        """The JSON body when it holds exactly `keys` as texts and the right password; else None
        and the refusal to answer with."""
        try:
            body = await request.json()
        except ValueError:
            body = None
        if not isinstance(body, dict) or set(body) != set(keys) or not all(
                isinstance(body[k], str) for k in keys):
            return None, web.json_response({"errors": ["Unexpected fields"]}, status=422)
        if "current_password" in keys and body["current_password"] != self.password:
            return None, web.json_response({"error_message": WRONG_PASSWORD_MESSAGE}, status=422)
        return body, None

    def mfa_token(self):
        return f"mfa-token-{self.mfa_tokens}"

    async def mfa_phone_number(self, request):
        body, refusal = await self.security_body(request, ("current_password", "phone",
                                                           "mfa_channel"))
        if refusal is not None:
            return refusal
        if not body["phone"].isascii() or not body["phone"].isdigit() or \
                body["mfa_channel"] not in ("sms", "call"):
            return web.json_response({"errors": ["Bad phone or channel"]}, status=422)
        self.mfa_tokens += 1
        return web.json_response({"access_token": f"mfa-access-{self.mfa_tokens}",
                                  "mfa_token": self.mfa_token(),
                                  "phone_number": "+1" + body["phone"],
                                  "mfa_channel": body["mfa_channel"]})

    async def mfa_check_code(self, request):
        body, refusal = await self.security_body(request, ("code", "mfa_channel", "phone",
                                                           "mfa_token"))
        if refusal is not None:
            return refusal
        if body["code"] != MFA_CODE or body["mfa_token"] != self.mfa_token():
            return web.json_response({"error_message": "That code is not valid."}, status=422)
        self.profile_record = dict(self.profile_record, mfa_phone_number=body["phone"],
                                   mfa_channel=body["mfa_channel"])
        return web.json_response({})

    async def security_email(self, request):
        body, refusal = await self.security_body(request, ("current_password", "email"))
        # A response is a mapping, and an empty one is false: test against None.
        if refusal is not None:
            return refusal
        self.profile_record = dict(self.profile_record, email=body["email"])
        return web.json_response({})

    async def security_password(self, request):
        body, refusal = await self.security_body(request, ("current_password", "password",
                                                           "password_confirmation"))
        if refusal is not None:
            return refusal
        if body["password"] != body["password_confirmation"] or len(body["password"]) < 8:
            return web.json_response({"errors": ["Passwords differ or are short"]}, status=422)
        self.password = body["password"]
        return web.json_response({})

    def app(self):
        app = web.Application(middlewares=[self.check_token], client_max_size=MAX_BODY)
        app.router.add_get(DOCUMENTS_ROOT + "{name}", self.document)
        app.router.add_get(ATTACHMENTS_ROOT + "{id}", self.attachment)
        app.router.add_get("/api/sdk/v2/profile", self.profile)
        app.router.add_delete("/api/sdk/v2/profile", self.delete_profile)
        app.router.add_post("/api/sdk/v2/dependents", self.add_dependent)
        app.router.add_post("/api/sdk/v2/rte/benefit_check", self.benefit_check)
        app.router.add_put("/api/sdk/v2/profile", self.update_profile)
        app.router.add_put("/api/sdk/v2/dependents/{id}", self.update_dependent)
        app.router.add_get("/api/sdk/v2/customer", self.customer)
        app.router.add_put("/api/sdk/v2/video_sessions/{id}", self.update_video_session)
        app.router.add_post("/api/sdk/v2/streams/{id}/video_sessions", self.create_video_session)
        app.router.add_get("/api/sdk/v2/streams/{id}", self.stream)
        app.router.add_put("/api/sdk/v2/encounters/{uuid}", self.update_encounter)
        app.router.add_get("/api/sdk/v2/streams/{id}/events", self.events)
        app.router.add_get("/api/sdk/v2/streams/{id}/action_messages/{name}", self.action_message)
        app.router.add_patch("/api/sdk/v2/streams/{id}/surveys", self.update_survey)
        app.router.add_get("/api/sdk/v2/streams/{id}/messages", self.message_page)
        app.router.add_post("/api/sdk/v2/streams/{id}/messages", self.post_message)
        app.router.add_get("/api/sdk/v2/messages/{id}", self.one_message)
        app.router.add_get("/api/sdk/v2/patients/{patient}/goals", self.goals)
        app.router.add_get("/api/sdk/v2/patients/{patient}/labs", self.labs)
        app.router.add_get("/api/sdk/v2/patients/{patient}/in_app_notifications",
                           self.in_app_notifications)
        app.router.add_get("/api/sdk/v2/patients/{patient}/goals/{goal}", self.goal)
        app.router.add_get("/api/sdk/v2/action_messages/{name}/model/{id}",
                           self.action_message_model)
        app.router.add_post("/api/sdk/v2/action_messages/{name}/submissions",
                            self.submit_action_message)
        app.router.add_get("/cable/v2", self.cable)
        app.router.add_post("/api/sdk/v2/sessions", self.start_session)
        app.router.add_delete("/api/sdk/v2/sessions", self.end_session)
        app.router.add_post("/api/sdk/v2/devices/ios/{token}", self.register_device)
        app.router.add_delete("/api/sdk/v2/devices/ios/{token}", self.deregister_device)
        app.router.add_post("/api/sdk/v2/analytics", self.analytics)
        app.router.add_get("/api/sdk/v2/pharmacies/search", self.search_pharmacies)
        app.router.add_patch("/api/sdk/v2/mfa/phone_number", self.mfa_phone_number)
        app.router.add_post("/api/sdk/v2/mfa/check_verification_code", self.mfa_check_code)
        app.router.add_patch("/api/sdk/v2/security/email", self.security_email)
        app.router.add_patch("/api/sdk/v2/security/password", self.security_password)
        app.router.add_get("/api/sdk/v2/hie_consent/decisions", self.hie_decisions_answer)
        app.router.add_get("/api/sdk/v2/patients/{patient}/hie_consent", self.hie_consent_form)
        app.router.add_post("/api/sdk/v2/patients/{patient}/hie_consent/decisions",
                            self.hie_submit)
        return app


def sdk_token(key, port, expires):
    claims = {"sdk_id": "local-sdk", "api_root_url": f"https://127.0.0.1:{port}/api/",
              "websocket_root_url": f"wss://127.0.0.1:{port}/cable", "exp": int(expires)}
    return jwt.encode(claims, key, algorithm="RS256")


def make_credentials(port):
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    cert = tokens.certificate(key, "Local SDK Signer")
    secret = tokens.secret_of({"shared_secret": SHARED_SECRET,
                               "x509_cert_der": tokens.der_b64(cert)})
    now = time.time()
    return sdk_token(key, port, now + 3600), sdk_token(key, port, now - 3600), secret


def read_options():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fail", nargs=2, action="append", default=[], metavar=("METHOD", "PATH"))
    parser.add_argument("--survey-stream", default=None, metavar="ID")
    parser.add_argument("--listed-stream", action="append", default=[], metavar="ID",
                        choices=sorted(STREAMS))
    parser.add_argument("--payor", default=None, metavar="NAME")
    return parser.parse_args()


async def main(options):
    folder = tempfile.mkdtemp(prefix="halvoran-service-")
    received = os.path.join(folder, "received.jsonl")
    open(received, "w", encoding="utf-8").close()
    subprocess.run([sys.executable, os.path.join(HERE, "..", "net", "make_test_pki.py"), folder],
                   check=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    service = Service(options, received, read_documents(os.path.join(folder, "documents")))
    runner = web.AppRunner(service.app(), access_log=None)
    await runner.setup()
    site = web.TCPSite(runner, "127.0.0.1", int(os.environ.get("HALVORAN_SERVICE_PORT", "0")),
                       ssl_context=context)
    await site.start()
    port = site._server.sockets[0].getsockname()[1]
    token, expired, secret = make_credentials(port)
    service.sdk_token = token
    print(json.dumps({"port": port, "ca": os.path.join(folder, "ca.pem"),
                      "ca_der": os.path.join(folder, "ca.der"), "token": token,
                      "secret": secret, "expired_token": expired, "received": received}),
          flush=True)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    try:  # whoever started us may no longer read
        seen = {"sessions_ended": service.sessions_ended, "messages": service.added}
        os.write(sys.stdout.fileno(), (json.dumps(seen) + "\n").encode())
    except OSError:
        pass
    await runner.cleanup()
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        asyncio.run(main(read_options()))
    except KeyboardInterrupt:
        pass
