"""Pictures of the chat box: its frame, stretched as a nine-slice with
insets of 2 under the text and the scroll bar."""


def PICTURES(svg):
    frame = ('<rect x="0.5" y="0.5" width="15" height="15" rx="2" fill="#fbfaf6" stroke="#8a8f98"/>'
             '<rect x="1.5" y="1.5" width="13" height="1" fill="#d9dce1"/>')
    return [("listbox_back.png", svg(16, 16, frame), 16, 16)]
