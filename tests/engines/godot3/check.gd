# Opens the scene that shots.json names with the canvas's origin in the
# middle of the window, and for each shot seeks the AnimationPlayer into the
# middle of the frame asked for and saves the window as a PNG.
extends Node2D

func _ready():
	var file = File.new()
	file.open("res://shots.json", File.READ)
	var shots = parse_json(file.get_as_text())
	file.close()
	var scene = load("res://" + shots["scene"]).instance()
	scene.position = Vector2(200, 150)
	add_child(scene)
	var player = scene.get_node("AnimationPlayer")
	for shot in shots["shots"]:
		player.play(shot["animation"])
		player.seek((shot["frame"] + 0.5) / shots["fps"], true)
		player.stop(false)
		yield(get_tree(), "idle_frame")
		yield(get_tree(), "idle_frame")
		var image = get_viewport().get_texture().get_data()
		image.flip_y()
		image.save_png(shot["out"])
	get_tree().quit()
